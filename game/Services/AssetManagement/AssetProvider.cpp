/*
 * Answers a request from the cache of finished loads or starts a new load, and checks the type
 * last on both paths. One map remembers successes by key, the other keeps every started handle so
 * that CleanUp can release it.
 */
#include "Services/AssetManagement/AssetProvider.h"

#include "engine/assets/AssetSystem.h"

namespace Services::AssetManagement {

// The match is exact, so asking for a base class of the stored type gives null. The static cast in
// Load<T> relies on this check.
std::shared_ptr<const void> AssetProvider::AsType(const Engine::AssetHandle<void>& handle,
                                                  std::type_index type) {
    return handle.ResultType() == type ? handle.Result() : nullptr;
}

Engine::Task<std::shared_ptr<const void>> AssetProvider::LoadAs(std::string address, std::type_index type) {
    if (auto it = _completedCache.find(address); it != _completedCache.end()) {
        co_return AsType(it->second, type);
    }
    // A second request made while the first is still loading misses the cache and starts another
    // load, so HandleCount then gives 2.
    co_return co_await RunWithCacheOnComplete(_assets.Load<void>(address), address, type);
}

Engine::Task<std::shared_ptr<const void>> AssetProvider::LoadAs(Engine::AssetReference reference,
                                                                std::type_index type) {
    if (auto it = _completedCache.find(reference.AssetId); it != _completedCache.end()) {
        co_return AsType(it->second, type);
    }
    co_return co_await RunWithCacheOnComplete(_assets.Load<void>(reference), reference.AssetId, type);
}

Engine::Task<std::shared_ptr<const void>> AssetProvider::RunWithCacheOnComplete(
    Engine::AssetHandle<void> handle, std::string cacheKey, std::type_index type) {
    handle.OnCompleted(
        [this, alive = _lifetime.GetHandle(), cacheKey](const Engine::AssetHandle<void>& done) {
            if (alive.IsAlive() && done.Succeeded()) {
                _completedCache.insert_or_assign(cacheKey, done);
            }
        });
    // Kept before the wait, so a CleanUp during the load reaches this handle too.
    AddHandle(cacheKey, handle);
    co_await handle;
    co_return AsType(handle, type);
}

void AssetProvider::AddHandle(const std::string& key, const Engine::AssetHandle<void>& handle) {
    _handles[key].push_back(handle);
}

std::size_t AssetProvider::HandleCount(const std::string& key) const {
    auto it = _handles.find(key);
    return it == _handles.end() ? 0 : it->second.size();
}

AssetProvider::~AssetProvider() {
    CleanUp();
}

void AssetProvider::CleanUp() {
    // The cache holds copies of these handles, so it is only cleared, not released again.
    for (auto& [key, handles] : _handles) {
        for (Engine::AssetHandle<void>& handle : handles) {
            handle.Release();
        }
    }
    _completedCache.clear();
    _handles.clear();
}

}  // namespace Services::AssetManagement
