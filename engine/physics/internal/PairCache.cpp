#include "engine/physics/internal/PairCache.h"

namespace Engine::Internal {

namespace {

class PairsOf final : public btOverlapCallback {
public:
    explicit PairsOf(const std::unordered_set<const btBroadphaseProxy*>& proxies) : _proxies(proxies) {}
    bool processOverlap(btBroadphasePair& pair) override {
        return _proxies.contains(pair.m_pProxy0) || _proxies.contains(pair.m_pProxy1);
    }

private:
    const std::unordered_set<const btBroadphaseProxy*>& _proxies;
};

}  // namespace

void PairCache::RemovePairsOf(const std::unordered_set<const btBroadphaseProxy*>& proxies,
                              btDispatcher* dispatcher) {
    PairsOf callback(proxies);
    processAllOverlappingPairs(&callback, dispatcher);
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (!_leavingWithoutPairs) {
        btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
    }
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (!_leavingWithoutPairs) {
        btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
    }
}

}  // namespace Engine::Internal
