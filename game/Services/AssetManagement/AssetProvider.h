#pragma once
// The level factory's own asset cache. A finished load is remembered, so asking again is answered
// at once from memory; every handle started is kept and released by CleanUp.
//
// A load that failed is not remembered: its handle is still kept (and released by CleanUp), but
// the next request for the key tries again instead of being handed the failure for ever.

#include "Services/AssetManagement/IAssetProvider.h"
#include "engine/assets/AssetHandle.h"
#include "engine/core/Lifetime.h"

#include <map>
#include <vector>

namespace Engine {
class AssetSystem;
}

namespace Services::AssetManagement {

class AssetProvider final : public IAssetProvider {
public:
    explicit AssetProvider(Engine::AssetSystem& assets) : _assets(assets) {}
    ~AssetProvider() override;
    AssetProvider(const AssetProvider&) = delete;
    AssetProvider& operator=(const AssetProvider&) = delete;

    void CleanUp() override;

    std::size_t HandleCount(const std::string& key) const;
    bool IsCompleted(const std::string& key) const { return _completedCache.contains(key); }

protected:
    Engine::Task<std::shared_ptr<const void>> LoadAs(Engine::AssetReference reference,
                                                     std::type_index type) override;
    Engine::Task<std::shared_ptr<const void>> LoadAs(std::string address, std::type_index type) override;

private:
    Engine::Task<std::shared_ptr<const void>> RunWithCacheOnComplete(Engine::AssetHandle<void> handle,
                                                                     std::string cacheKey,
                                                                     std::type_index type);
    void AddHandle(const std::string& key, const Engine::AssetHandle<void>& handle);
    static std::shared_ptr<const void> AsType(const Engine::AssetHandle<void>& handle, std::type_index type);

    Engine::AssetSystem& _assets;
    std::map<std::string, Engine::AssetHandle<void>> _completedCache;
    std::map<std::string, std::vector<Engine::AssetHandle<void>>> _handles;
    // Completion callbacks check it: a load that ends after the provider is gone is ignored.
    Engine::Lifetime _lifetime;
};

}  // namespace Services::AssetManagement
