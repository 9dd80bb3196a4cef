#pragma once
// How a kind of asset is read. Modules register one loader per catalog "type" string
// (AssetSystem::RegisterLoader); the asset system calls it on its worker thread.
//
// A loader turns the file into an immutable asset and must not touch the world: no hooks, no
// scenes, no main-thread services. It may build detached objects and components (their
// constructors must not reach for the world either).

#include "engine/assets/Catalog.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace Engine {

class ComponentRegistry;
class FieldVisitor;

// A loaded asset, type-erased: the object and the type it really is.
struct LoadedAsset {
    std::shared_ptr<const void> Asset;
    std::type_index Type = typeid(void);

    template <class T>
    static LoadedAsset Of(std::shared_ptr<const T> asset) {
        return {std::move(asset), typeid(T)};
    }
};

// What a loader may use while it reads one catalog entry (worker thread only).
class IAssetLoadContext {
public:
    virtual ~IAssetLoadContext() = default;

    virtual const CatalogEntry& Entry() const = 0;
    // The entry's whole file. Throws ContentError if it cannot be read.
    virtual const std::string& Text() = 0;
    // The entry's file as JSON. Throws ContentError naming the file if it is malformed.
    virtual const nlohmann::json& Json() = 0;
    // Loads (or takes from the cache) another asset this one needs. Throws ContentError naming this
    // file and jsonPath if the address is unknown or the asset fails.
    virtual LoadedAsset LoadDependency(const std::string& address, const std::string& jsonPath) = 0;
    virtual const ComponentRegistry& Components() const = 0;

    // Reads the fields that visit describes from the JSON object at jsonPath, with this file's
    // error messages: a key that no field claims is an "unknown field"; a field missing from the
    // JSON keeps its value; asset references are resolved. Keys named in reserved are skipped.
    virtual void ReadFields(const nlohmann::json& object, const std::string& jsonPath,
                            const std::function<void(FieldVisitor&)>& visit,
                            std::initializer_list<std::string_view> reserved = {}) = 0;

    // The same for a value type with a VisitFields member.
    template <class T>
    void ReadValue(const nlohmann::json& object, const std::string& jsonPath, T& value) {
        ReadFields(object, jsonPath, [&](FieldVisitor& v) { value.VisitFields(v); });
    }
};

class IAssetLoader {
public:
    virtual ~IAssetLoader() = default;
    // Worker thread. Throws ContentError for bad content.
    virtual LoadedAsset Load(IAssetLoadContext& context) = 0;
};

}  // namespace Engine
