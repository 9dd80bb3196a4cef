// The pair cache's batch removal must leave Bullet's pair cache exactly as Bullet's own removal,
// pair for pair and in the same order (the order the next steps dispatch pairs in, which the
// simulation's results depend on), and still find, add and remove pairs afterwards.

#include "engine/physics/internal/PairCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// A proxy whose filter group says it is leaving: the cache is told by a predicate, as physics
// tells it by a mark on the object.
constexpr int LeavingGroup = 99;

bool Leaving(const btBroadphaseProxy& proxy) {
    return proxy.m_collisionFilterGroup == LeavingGroup;
}

struct LeavingPairs final : public btOverlapCallback {
    bool processOverlap(btBroadphasePair& pair) override {
        return Leaving(*pair.m_pProxy0) || Leaving(*pair.m_pProxy1);
    }
};

std::vector<std::pair<int, int>> Uids(btOverlappingPairCache& cache) {
    std::vector<std::pair<int, int>> out;
    const btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        out.emplace_back(pairs[i].m_pProxy0->getUid(), pairs[i].m_pProxy1->getUid());
    }
    return out;
}

TEST(PairCache, ABatchLeavesTheCacheAsBulletsOwnRemovalDoes) {
    // 60 proxies, every third leaving, paired densely and out of order, so removals swap pairs
    // about and chains share buckets.
    std::vector<std::unique_ptr<btBroadphaseProxy>> proxies;
    for (int i = 0; i < 60; ++i) {
        auto p = std::make_unique<btBroadphaseProxy>();
        p->m_uniqueId = i + 1;
        p->m_collisionFilterMask = -1;
        p->m_collisionFilterGroup = i % 3 == 0 ? LeavingGroup : 1;
        proxies.push_back(std::move(p));
    }
    btHashedOverlappingPairCache reference;
    Engine::Internal::PairCache batch;
    for (int a = 0; a < 60; ++a) {
        for (int b = 0; b < 60; b += 1 + (a + b) % 4) {
            if (a != b) {
                reference.addOverlappingPair(proxies[a].get(), proxies[b].get());
                batch.addOverlappingPair(proxies[a].get(), proxies[b].get());
            }
        }
    }
    ASSERT_EQ(Uids(reference), Uids(batch));
    ASSERT_GT(Uids(batch).size(), 500u);
    const std::size_t before = Uids(batch).size();

    LeavingPairs callback;
    reference.processAllOverlappingPairs(&callback, nullptr);
    batch.RemovePairsOf(&Leaving, nullptr);
    EXPECT_EQ(Uids(batch), Uids(reference));
    EXPECT_LT(Uids(batch).size(), before);

    // The hash chains answer as before: every pair that stayed is found, none that left is.
    for (int a = 0; a < 60; ++a) {
        for (int b = a + 1; b < 60; ++b) {
            const bool inReference = reference.findPair(proxies[a].get(), proxies[b].get()) != nullptr;
            ASSERT_EQ(batch.findPair(proxies[a].get(), proxies[b].get()) != nullptr, inReference)
                << a << ' ' << b;
            if (inReference) {
                EXPECT_FALSE(Leaving(*proxies[a]) || Leaving(*proxies[b]));
            }
        }
    }
    // And the cache goes on as Bullet's does: new pairs, removals, growth past its capacity.
    for (int a = 0; a < 60; a += 3) {
        for (int b = 1; b < 60; b += 2) {
            proxies[a]->m_collisionFilterGroup = 1;
            reference.addOverlappingPair(proxies[a].get(), proxies[b].get());
            batch.addOverlappingPair(proxies[a].get(), proxies[b].get());
        }
    }
    reference.removeOverlappingPair(proxies[2].get(), proxies[1].get(), nullptr);
    batch.removeOverlappingPair(proxies[2].get(), proxies[1].get(), nullptr);
    EXPECT_EQ(Uids(batch), Uids(reference));
}

}  // namespace
