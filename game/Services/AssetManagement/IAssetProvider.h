#pragma once

#include "engine/assets/AssetReference.h"
#include "engine/core/Task.h"

#include <memory>
#include <string>
#include <typeindex>

namespace Services::AssetManagement {

// Loads assets by address or reference, keeps them, and releases them all at once.
class IAssetProvider {
public:
    virtual ~IAssetProvider() = default;

    template <class T>
    Engine::Task<std::shared_ptr<const T>> Load(const Engine::AssetReference& assetReference) {
        co_return std::static_pointer_cast<const T>(co_await LoadAs(assetReference, typeid(T)));
    }
    template <class T>
    Engine::Task<std::shared_ptr<const T>> Load(const std::string& address) {
        co_return std::static_pointer_cast<const T>(co_await LoadAs(address, typeid(T)));
    }
    virtual void CleanUp() = 0;

protected:
    // The asset, or nothing when what is there is not of the asked type.
    virtual Engine::Task<std::shared_ptr<const void>> LoadAs(Engine::AssetReference reference,
                                                             std::type_index type) = 0;
    virtual Engine::Task<std::shared_ptr<const void>> LoadAs(std::string address, std::type_index type) = 0;
};

}  // namespace Services::AssetManagement
