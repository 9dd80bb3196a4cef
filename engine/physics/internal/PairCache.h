#pragma once
// PairCache: Bullet's hashed pair cache, with a way to let many objects leave at once in linear
// time. Bullet walks every pair of the cache twice for each object that leaves (to clean and to
// remove its pairs): a scene of 1000 bodies torn down beside the 1000 of the next one is a million
// steps. RemovePairsOf takes the pairs of a whole batch out in one walk; while the batch then
// leaves (LeavingWithoutPairs), those walks are skipped, since they would find nothing.

#include <btBulletCollisionCommon.h>

namespace Engine::Internal {

class PairCache final : public btHashedOverlappingPairCache {
public:
    // Removes every pair with a leaving proxy in it, in one walk. The caller marks its leaving
    // objects so that telling them costs a load, not a lookup in a set built for the purpose.
    using IsLeaving = bool (*)(const btBroadphaseProxy& proxy);
    void RemovePairsOf(IsLeaving leaving, btDispatcher* dispatcher);
    // While set, removing an object walks no pairs: set it only around removing objects whose
    // pairs RemovePairsOf has just taken out.
    void SetLeavingWithoutPairs(bool on) { _leavingWithoutPairs = on; }

    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

private:
    bool _leavingWithoutPairs = false;
};

}  // namespace Engine::Internal
