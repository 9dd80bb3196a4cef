#pragma once
// PairCache: Bullet's hashed pair cache, with a way to let many objects leave at once in linear
// time, and a way to give one object new broadphase groups without taking it out of the world.
// Bullet walks every pair of the cache twice for each object that leaves (to clean and to
// remove its pairs): a scene of 1000 bodies torn down beside the 1000 of the next one is a million
// steps. RemovePairsOf takes the pairs of a whole batch out in one walk; while the batch then
// leaves (LeavingWithoutPairs), those walks are skipped, since they would find nothing.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace Engine::Internal {

class PairCache final : public btHashedOverlappingPairCache {
public:
    // Removes every pair with one of the leaving proxies in it, in one walk. The walk tells them by
    // address, without reading the proxies (spread over the heap, that would wait on memory twice
    // per pair): a bit per address hash, small enough to stay in the nearest cache, turns away
    // nearly every proxy that stays, and a table of the leaving ones answers for the rest.
    void RemovePairsOf(const std::vector<btBroadphaseProxy*>& leaving, btDispatcher* dispatcher);
    // While set, removing an object walks no pairs: set it only around removing objects whose
    // pairs RemovePairsOf has just taken out.
    void SetLeavingWithoutPairs(bool on) { _leavingWithoutPairs = on; }

    // Gives proxy new groups in place and brings its pairs in line, as if it had left and come
    // back: pairs the groups no longer allow go, pairs they now allow are made (wherever the
    // broadphase's bounds overlap, as Bullet makes pairs), and the pairs that stay lose their
    // contact state and last trigger answer (m_internalTmpValue), since the object starts or stops
    // pushing. Costs a look-up in the broadphase's trees, not a walk of the cache.
    void Regroup(btDbvtProxy& proxy, int group, int mask, btDbvtBroadphase& broadphase,
                 btDispatcher* dispatcher);

    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

private:
    bool IsLeaving(const btBroadphaseProxy* proxy) const;

    bool _leavingWithoutPairs = false;
    std::vector<std::uint64_t> _leavingBits;         // a bit per address hash, set for the leaving
    std::vector<const btBroadphaseProxy*> _leaving;  // open addressing, nullptr for a free slot
    unsigned _leavingShift = 0;                      // 64 minus the table's size in bits
    std::vector<btBroadphaseProxy*> _overlapping;    // Regroup's scratch
};

}  // namespace Engine::Internal
