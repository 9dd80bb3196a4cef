#include "engine/physics/internal/PairCache.h"

namespace Engine::Internal {

namespace {

class PairsOf final : public btOverlapCallback {
public:
    explicit PairsOf(PairCache::IsLeaving leaving) : _leaving(leaving) {}
    bool processOverlap(btBroadphasePair& pair) override {
        return _leaving(*pair.m_pProxy0) || _leaving(*pair.m_pProxy1);
    }

private:
    PairCache::IsLeaving _leaving;
};

}  // namespace

void PairCache::RemovePairsOf(IsLeaving leaving, btDispatcher* dispatcher) {
    PairsOf callback(leaving);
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
