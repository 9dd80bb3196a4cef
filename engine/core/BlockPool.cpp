#include "engine/core/BlockPool.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace Engine::Internal {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Pooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Pooled = false;
#else
constexpr bool Pooled = true;
#endif
#else
constexpr bool Pooled = true;
#endif

constexpr std::size_t Step = 16;
constexpr std::size_t Classes = BlockPoolMaxSize / Step;
// A slab holds this many blocks of its size; a thread takes as many from the depot at once.
constexpr std::uint32_t SlabBlocks = 64;
// Past this many free blocks of one size, a thread hands the older half to the depot.
constexpr std::uint32_t LocalLimit = 4096;

struct Node {
    Node* Next;
};

struct List {
    Node* Head = nullptr;
    std::uint32_t Count = 0;

    void Push(Node* n) {
        n->Next = Head;
        Head = n;
        ++Count;
    }
    Node* Pop() {
        Node* n = Head;
        Head = n->Next;
        --Count;
        return n;
    }
    // Moves the first `count` blocks (count <= Count) to the front of `to`.
    void MoveFront(std::uint32_t count, List& to) {
        if (count == 0) {
            return;
        }
        Node* last = Head;
        for (std::uint32_t i = 1; i < count; ++i) {
            last = last->Next;
        }
        Node* rest = last->Next;
        last->Next = to.Head;
        to.Head = Head;
        to.Count += count;
        Head = rest;
        Count -= count;
    }
    // Moves everything after the first `keep` blocks (keep <= Count) to the front of `to`.
    void MoveAfter(std::uint32_t keep, List& to) {
        if (keep == 0) {
            MoveFront(Count, to);
            return;
        }
        Node* last = Head;
        for (std::uint32_t i = 1; i < keep; ++i) {
            last = last->Next;
        }
        List tail;
        tail.Head = last->Next;
        tail.Count = Count - keep;
        last->Next = nullptr;
        Count = keep;
        tail.MoveFront(tail.Count, to);
    }
};

struct Depot {
    std::mutex Mutex;
    List Lists[Classes];
    std::vector<void*> Slabs;  // never freed; kept so that they stay reachable
};

// Never destroyed: a thread that ends after the static destructors still hands its blocks back.
Depot& GetDepot() {
    static Depot* depot = new Depot;
    return *depot;
}

// Trivially destructible, so it can still be used after its thread's exit handlers ran (objects
// freed by static destructors): once Closed, blocks go straight to the depot.
struct Local {
    List Lists[Classes];
    bool Closed = false;
};
thread_local Local TheLocal;

// Hands the thread's blocks to the depot when the thread ends.
struct LocalFlush {
    ~LocalFlush() {
        Depot& depot = GetDepot();
        std::lock_guard lock(depot.Mutex);
        for (std::size_t c = 0; c < Classes; ++c) {
            TheLocal.Lists[c].MoveFront(TheLocal.Lists[c].Count, depot.Lists[c]);
        }
        TheLocal.Closed = true;
    }
    // Does nothing; calling it on a thread makes that thread construct Flush, so that it is
    // destroyed (and hands the blocks back) when the thread ends.
    void Arm() {}
};
thread_local LocalFlush Flush;

// A new slab's blocks, in address order, onto the depot's list (the depot's lock held).
void CutSlabLocked(Depot& depot, std::size_t c) {
    const std::size_t size = (c + 1) * Step;
    auto* slab = static_cast<unsigned char*>(::operator new(size* SlabBlocks));
    depot.Slabs.push_back(slab);
    List& list = depot.Lists[c];
    for (std::uint32_t i = SlabBlocks; i-- > 0;) {
        list.Push(reinterpret_cast<Node*>(slab + i * size));
    }
}

Node* TakeSlow(std::size_t c) {
    Depot& depot = GetDepot();
    std::lock_guard lock(depot.Mutex);
    List& from = depot.Lists[c];
    if (from.Count == 0) {
        CutSlabLocked(depot, c);
    }
    Local& local = TheLocal;
    if (local.Closed) {
        return from.Pop();
    }
    Flush.Arm();
    from.MoveFront(from.Count < SlabBlocks ? from.Count : SlabBlocks, local.Lists[c]);
    return local.Lists[c].Pop();
}

void GiveBackSlow(Node* node, std::size_t c) {
    Depot& depot = GetDepot();
    std::lock_guard lock(depot.Mutex);
    Local& local = TheLocal;
    if (local.Closed) {
        depot.Lists[c].Push(node);
        return;
    }
    // The newest half stays: it is the nearest in the caches.
    local.Lists[c].MoveAfter(LocalLimit / 2, depot.Lists[c]);
}

}  // namespace

void* AllocateBlock(std::size_t size) {
    if (!Pooled || size == 0 || size > BlockPoolMaxSize) {
        return ::operator new(size);
    }
    const std::size_t c = (size - 1) / Step;
    List& list = TheLocal.Lists[c];
    if (list.Head == nullptr) {
        return TakeSlow(c);
    }
    return list.Pop();
}

void FreeBlock(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    if (!Pooled || size == 0 || size > BlockPoolMaxSize) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = (size - 1) / Step;
    auto* node = static_cast<Node*>(block);
    Local& local = TheLocal;
    List& list = local.Lists[c];
    if (local.Closed) {
        GiveBackSlow(node, c);
        return;
    }
    if (list.Count == 0) {
        Flush.Arm();
    }
    list.Push(node);
    if (list.Count > LocalLimit) {
        GiveBackSlow(nullptr, c);
    }
}

std::size_t FreeBlocksOfThisThread(std::size_t size) {
    if (!Pooled || size == 0 || size > BlockPoolMaxSize) {
        return 0;
    }
    return TheLocal.Lists[(size - 1) / Step].Count;
}

}  // namespace Engine::Internal
