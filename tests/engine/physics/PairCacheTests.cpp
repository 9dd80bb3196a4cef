// The pair cache's batch removal must leave Bullet's pair cache exactly as Bullet's own removal,
// pair for pair and in the same order (the order the next steps dispatch pairs in, which the
// simulation's results depend on), and still find, add and remove pairs afterwards. A proxy given
// new groups in place must end with exactly the pairs Bullet's rule gives it.

#include "engine/physics/internal/PairCache.h"

#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// The proxies in this group leave (the cache itself is handed a list of them).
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

    std::vector<btBroadphaseProxy*> leaving;
    for (const auto& p : proxies) {
        if (Leaving(*p)) {
            leaving.push_back(p.get());
        }
    }
    LeavingPairs callback;
    reference.processAllOverlappingPairs(&callback, nullptr);
    batch.RemovePairsOf(leaving, nullptr);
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

// Bullet's rule for a pair: the two leaves' bounds overlap and each accepts the other's group.
bool ShouldPair(const btDbvtProxy& a, const btDbvtProxy& b) {
    return Intersect(a.leaf->volume, b.leaf->volume) &&
           (a.m_collisionFilterGroup & b.m_collisionFilterMask) != 0 &&
           (b.m_collisionFilterGroup & a.m_collisionFilterMask) != 0;
}

TEST(PairCache, ARegroupedProxyEndsWithThePairsItsNewGroupsAllow) {
    constexpr int Solid = 1;
    constexpr int Trigger = 2;
    Engine::Internal::PairCache cache;
    btDbvtBroadphase broadphase(&cache);
    // A row of unit boxes, each overlapping the next and all but touching the one after; solids
    // meet only triggers, triggers meet everything. Some are moved a little, so that their leaves
    // are padded beyond their bounds and reach that second neighbour.
    std::vector<btDbvtProxy*> proxies;
    for (int i = 0; i < 24; ++i) {
        const btVector3 low(0.51f * static_cast<float>(i), 0, 0);
        const bool trigger = i % 4 == 0;
        proxies.push_back(static_cast<btDbvtProxy*>(
            broadphase.createProxy(low, low + btVector3(1, 1, 1), BOX_SHAPE_PROXYTYPE, nullptr,
                                   trigger ? Trigger : Solid, trigger ? Solid | Trigger : Trigger, nullptr)));
    }
    for (int i = 1; i < 24; i += 3) {
        const btVector3 low(0.51f * static_cast<float>(i) + 0.01f, 0, 0);
        broadphase.setAabb(proxies[i], low, low + btVector3(1, 1, 1), nullptr);
    }
    auto expectBulletsRule = [&](const char* when) {
        for (std::size_t a = 0; a < proxies.size(); ++a) {
            for (std::size_t b = a + 1; b < proxies.size(); ++b) {
                ASSERT_EQ(cache.findPair(proxies[a], proxies[b]) != nullptr,
                          ShouldPair(*proxies[a], *proxies[b]))
                    << when << ": " << a << ' ' << b;
            }
        }
    };
    expectBulletsRule("as built");
    btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        pairs[i].m_internalTmpValue = 2;  // a trigger's last answer
    }

    // A solid becomes a trigger (it meets more), and a trigger becomes a solid (it meets fewer).
    for (const auto& [index, group] : {std::pair{7, Trigger}, std::pair{8, Solid}}) {
        btDbvtProxy& proxy = *proxies[index];
        cache.Regroup(proxy, group, group == Trigger ? Solid | Trigger : Trigger, broadphase, nullptr);
        expectBulletsRule(group == Trigger ? "turned trigger" : "turned solid");
        for (int i = 0; i < pairs.size(); ++i) {
            const bool its = pairs[i].m_pProxy0 == &proxy || pairs[i].m_pProxy1 == &proxy;
            if (its) {
                EXPECT_EQ(pairs[i].m_internalTmpValue, 0) << "its pairs forget their last answer";
            }
        }
    }
    EXPECT_NE(cache.findPair(proxies[7], proxies[6]), nullptr) << "now meets its solid neighbour";
    EXPECT_EQ(cache.findPair(proxies[8], proxies[9]), nullptr) << "no longer meets its solid neighbour";
    for (btDbvtProxy* proxy : proxies) {
        broadphase.destroyProxy(proxy, nullptr);
    }
}

}  // namespace
