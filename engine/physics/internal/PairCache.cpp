#include "engine/physics/internal/PairCache.h"

#include <cstddef>
#include <cstdint>

namespace Engine::Internal {

namespace {

template <class Leaving>
class PairsOf final : public btOverlapCallback {
public:
    explicit PairsOf(Leaving leaving) : _leaving(leaving) {}
    bool processOverlap(btBroadphasePair& pair) override {
        return _leaving(pair.m_pProxy0) || _leaving(pair.m_pProxy1);
    }

private:
    Leaving _leaving;
};

std::uint64_t AddressHash(const btBroadphaseProxy* proxy) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(proxy)) * 0x9E3779B97F4A7C15ull;
}

// 65536 bits, 8 KB: with a thousand leaving, one proxy in sixty that stays needs the table.
constexpr unsigned LeavingBitsLog2 = 16;

std::uint64_t BitOf(std::uint64_t hash) {
    return hash >> (64 - LeavingBitsLog2);
}

// Every proxy whose broadphase bounds overlap the bounds asked about.
class Overlapping final : public btBroadphaseAabbCallback {
public:
    explicit Overlapping(std::vector<btBroadphaseProxy*>& found) : _found(found) {}
    bool process(const btBroadphaseProxy* proxy) override {
        _found.push_back(const_cast<btBroadphaseProxy*>(proxy));
        return true;
    }

private:
    std::vector<btBroadphaseProxy*>& _found;
};

// Bullet's hash of a pair of proxy ids (its own is private), so that the table can be rebuilt to
// answer exactly as Bullet's would.
unsigned int HashOf(unsigned int proxyId1, unsigned int proxyId2) {
    unsigned int key = proxyId1 | (proxyId2 << 16);
    key += ~(key << 15);
    key ^= (key >> 10);
    key += (key << 3);
    key ^= (key >> 6);
    key += ~(key << 11);
    key ^= (key >> 16);
    return key;
}

}  // namespace

bool PairCache::IsLeaving(const btBroadphaseProxy* proxy) const {
    const std::uint64_t hash = AddressHash(proxy);
    const std::uint64_t bit = BitOf(hash);
    if ((_leavingBits[bit >> 6] & (std::uint64_t{1} << (bit & 63))) == 0) {
        return false;
    }
    const std::size_t mask = _leaving.size() - 1;
    for (auto i = static_cast<std::size_t>(hash >> _leavingShift);; i = (i + 1) & mask) {
        if (_leaving[i] == proxy) {
            return true;
        }
        if (_leaving[i] == nullptr) {
            return false;
        }
    }
}

void PairCache::RemovePairsOf(const std::vector<btBroadphaseProxy*>& leavingProxies,
                              btDispatcher* dispatcher) {
    // At most a quarter full, so that a proxy that stays is told in a probe or two.
    unsigned bits = 4;
    while ((std::size_t{1} << bits) < 4 * leavingProxies.size()) {
        ++bits;
    }
    _leavingShift = 64 - bits;
    _leaving.assign(std::size_t{1} << bits, nullptr);
    _leavingBits.assign(std::size_t{1} << (LeavingBitsLog2 - 6), 0);
    const std::size_t slots = _leaving.size() - 1;
    for (const btBroadphaseProxy* proxy : leavingProxies) {
        const std::uint64_t hash = AddressHash(proxy);
        const std::uint64_t bit = BitOf(hash);
        _leavingBits[bit >> 6] |= std::uint64_t{1} << (bit & 63);
        auto i = static_cast<std::size_t>(hash >> _leavingShift);
        while (_leaving[i] != nullptr && _leaving[i] != proxy) {
            i = (i + 1) & slots;
        }
        _leaving[i] = proxy;
    }
    auto leaving = [this](const btBroadphaseProxy* proxy) { return IsLeaving(proxy); };
    if (m_ghostPairCallback != nullptr) {
        // Someone listens to every removal: let Bullet tell them one by one.
        PairsOf callback(leaving);
        processAllOverlappingPairs(&callback, dispatcher);
        return;
    }
    // Bullet's own walk, without its hash upkeep per pair: a pair that goes is replaced by the last
    // one, which is looked at next, so the pairs that stay end in the order Bullet would leave
    // them in (the order the next steps dispatch them in). Then the hash chains are built once.
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    for (int i = 0; i < pairs.size();) {
        btBroadphasePair& pair = pairs[i];
        if (!IsLeaving(pair.m_pProxy0) && !IsLeaving(pair.m_pProxy1)) {
            ++i;
            continue;
        }
        cleanOverlappingPair(pair, dispatcher);
        const int last = pairs.size() - 1;
        if (i != last) {
            pairs[i] = pairs[last];
        }
        pairs.pop_back();
    }
    for (int i = 0; i < m_hashTable.size(); ++i) {
        m_hashTable[i] = BT_NULL_PAIR;
    }
    const auto mask = static_cast<unsigned int>(pairs.capacity() - 1);
    for (int i = 0; i < pairs.size(); ++i) {
        const auto hash = static_cast<int>(HashOf(static_cast<unsigned int>(pairs[i].m_pProxy0->getUid()),
                                                  static_cast<unsigned int>(pairs[i].m_pProxy1->getUid())) &
                                           mask);
        m_next[i] = m_hashTable[hash];
        m_hashTable[hash] = i;
    }
}

void PairCache::Regroup(btDbvtProxy& proxy, int group, int mask, btDbvtBroadphase& broadphase,
                        btDispatcher* dispatcher) {
    proxy.m_collisionFilterGroup = group;
    proxy.m_collisionFilterMask = mask;
    // Bullet pairs two proxies while their leaves' (padded) bounds overlap, so the leaf's bounds
    // find every partner it could have.
    _overlapping.clear();
    Overlapping found(_overlapping);
    broadphase.aabbTest(proxy.leaf->volume.Mins(), proxy.leaf->volume.Maxs(), found);
    for (btBroadphaseProxy* other : _overlapping) {
        if (other == &proxy) {
            continue;
        }
        btBroadphasePair* pair = findPair(&proxy, other);
        const bool allowed = needsBroadphaseCollision(&proxy, other);
        if (pair == nullptr) {
            if (allowed) {
                addOverlappingPair(&proxy, other);
            }
        } else if (!allowed) {
            removeOverlappingPair(&proxy, other, dispatcher);
        } else {
            cleanOverlappingPair(*pair, dispatcher);
            pair->m_internalTmpValue = 0;
        }
    }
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
