#pragma once
// Reads authored fields from JSON: a FieldVisitor that looks each field up in the current JSON
// object, keeps a JSON-pointer path for error messages, and reports keys that no field claimed.

#include "engine/assets/IAssetLoader.h"
#include "engine/core/Fields.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine::Internal {

class JsonFieldReader final : public FieldVisitor {
public:
    using AssetLoader = std::function<LoadedAsset(const std::string& address, const std::string& jsonPath)>;
    // Local ids of the file being read (objects and components); nullptr where references have no
    // meaning (records).
    using LocalIds = std::unordered_map<std::int64_t, Trackable*>;

    JsonFieldReader(std::string file, AssetLoader loadAsset, const LocalIds* locals)
        : _file(std::move(file)), _loadAsset(std::move(loadAsset)), _locals(locals) {}

    // Visits the fields of one JSON object found at path. Throws ContentError.
    void Read(const nlohmann::json& object, const std::string& path,
              const std::function<void(FieldVisitor&)>& visit,
              std::initializer_list<std::string_view> reserved = {});

    void Value(std::string_view name, bool& v) override;
    void Value(std::string_view name, std::int32_t& v) override;
    void Value(std::string_view name, float& v) override;
    void Value(std::string_view name, std::string& v) override;
    void Value(std::string_view name, Vec2& v) override;
    void Value(std::string_view name, Vec3& v) override;
    void Value(std::string_view name, Vec4& v) override;
    void Value(std::string_view name, Quat& v) override;
    void Value(std::string_view name, Color& v) override;
    void Value(std::string_view name, Rect& v) override;
    void Value(std::string_view name, Curve& v) override;
    void Enum(std::string_view name, std::int32_t& v, std::span<const EnumName> names) override;
    void Reference(std::string_view name, RefSlot& slot) override;
    void Asset(std::string_view name, AssetSlot& slot) override;
    void Array(std::string_view name, ArraySlot& slot) override;
    void BeginStruct(std::string_view name) override;
    void EndStruct() override;

private:
    enum class FrameKind { Object, Element, Skip };
    struct Frame {
        FrameKind Kind;
        const nlohmann::json* Json;
        std::string Path;
        std::size_t Found = 0;                       // keys of Json that fields claimed
        std::vector<const nlohmann::json*> Claimed;  // their values, to name an unknown key
        std::vector<std::string_view> Reserved;
        std::string MissingRequired;  // the first required field left out, reported after unknown keys
    };

    // The JSON value of field name in the current frame, or nullptr if absent (keep the default).
    const nlohmann::json* Lookup(std::string_view name);
    std::string PathOf(std::string_view name) const;
    [[noreturn]] void Fail(std::string_view name, const std::string& message) const;
    void PushObject(const nlohmann::json& json, std::string path,
                    std::initializer_list<std::string_view> reserved);
    void PopObject();
    // The number j as a float; a ContentError if it is not finite in 32 bits.
    float FiniteFloat(std::string_view name, const nlohmann::json& j) const;
    void ReadNumbers(std::string_view name, const nlohmann::json& j, float* out, std::size_t count,
                     const char* what);

    std::string _file;
    AssetLoader _loadAsset;
    const LocalIds* _locals;
    std::vector<Frame> _frames;
};

}  // namespace Engine::Internal
