#include "engine/core/Trackable.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine {

namespace {

// Slots live in fixed chunks that never move, so a reader on the main thread can look a slot up
// while another thread (an asset worker building a template) allocates a new one.
constexpr std::uint32_t ChunkBits = 12;
constexpr std::uint32_t ChunkSize = 1u << ChunkBits;
constexpr std::uint32_t MaxChunks = 4096;  // 16 million slots

struct Slot {
    std::atomic<std::uint32_t> Generation{0};
};

struct Table {
    std::array<std::atomic<Slot*>, MaxChunks> Chunks{};
    std::mutex Mutex;
    std::vector<std::uint32_t> Free;
    std::uint32_t Next = 1;  // index 0 is never used
    std::atomic<std::size_t> Live{0};

    Slot& At(std::uint32_t index) {
        Slot* chunk = Chunks[index >> ChunkBits].load(std::memory_order_acquire);
        return chunk[index & (ChunkSize - 1)];
    }

    // An index nobody holds; the caller holds the mutex.
    std::uint32_t TakeLocked() {
        if (!Free.empty()) {
            const std::uint32_t index = Free.back();
            Free.pop_back();
            return index;
        }
        const std::uint32_t index = Next++;
        const std::uint32_t chunk = index >> ChunkBits;
        assert(chunk < MaxChunks && "handle table exhausted");
        if (Chunks[chunk].load(std::memory_order_relaxed) == nullptr) {
            Chunks[chunk].store(new Slot[ChunkSize], std::memory_order_release);
        }
        return index;
    }

    Handle Use(std::uint32_t index) {
        Slot& slot = At(index);
        std::uint32_t gen = slot.Generation.load(std::memory_order_relaxed) + 1;
        if (gen == 0) {
            gen = 1;
        }
        slot.Generation.store(gen, std::memory_order_release);
        Live.fetch_add(1, std::memory_order_relaxed);
        return {index, gen};
    }

    // Moving the generation on is what makes every Ref to this trackable read as empty; the slot
    // is only the releasing thread's until its index is handed on.
    void Retire(Handle h) {
        At(h.Index).Generation.store(h.Generation + 1 == 0 ? 1 : h.Generation + 1, std::memory_order_release);
        Live.fetch_sub(1, std::memory_order_relaxed);
    }

    ~Table() {
        for (auto& c : Chunks) {
            delete[] c.load();
        }
    }
};

Table& GetTable() {
    static Table table;
    return table;
}

// Free indices kept by each thread, so that making and freeing a tree of objects takes the table's
// lock once per batch rather than once per object. Trivially destructible, so it can still be read
// after its thread's exit handlers ran (trackables freed by static destructors).
constexpr std::uint32_t LocalCapacity = 256;
constexpr std::uint32_t LocalBatch = LocalCapacity / 2;
struct LocalFree {
    std::uint32_t Items[LocalCapacity];
    std::uint32_t Count = 0;
    bool Closed = false;  // the thread is ending: every index goes straight to the table
};
thread_local LocalFree Local;

// Hands the thread's indices back to the table when the thread ends.
struct LocalFlush {
    ~LocalFlush() {
        Table& t = GetTable();
        std::lock_guard lock(t.Mutex);
        t.Free.insert(t.Free.end(), Local.Items, Local.Items + Local.Count);
        Local.Count = 0;
        Local.Closed = true;
    }
    void Arm() {}
};
thread_local LocalFlush Flush;

Handle Allocate() {
    Table& t = GetTable();
    if (Local.Count == 0) {
        std::lock_guard lock(t.Mutex);
        if (Local.Closed) {
            return t.Use(t.TakeLocked());
        }
        Flush.Arm();
        // Taken in reverse so that the first handed out is the one the table would have given.
        for (std::uint32_t i = 0; i < LocalBatch; ++i) {
            Local.Items[LocalBatch - 1 - i] = t.TakeLocked();
        }
        Local.Count = LocalBatch;
    }
    return t.Use(Local.Items[--Local.Count]);
}

void Release(Handle h) {
    Table& t = GetTable();
    t.Retire(h);
    if (Local.Count == LocalCapacity || Local.Closed) {
        std::lock_guard lock(t.Mutex);
        if (Local.Closed) {
            t.Free.push_back(h.Index);
            return;
        }
        Flush.Arm();
        // The older half goes back; the newer stays for the next objects made here.
        t.Free.insert(t.Free.end(), Local.Items, Local.Items + LocalBatch);
        std::copy(Local.Items + LocalBatch, Local.Items + LocalCapacity, Local.Items);
        Local.Count -= LocalBatch;
    }
    Local.Items[Local.Count++] = h.Index;
}

}  // namespace

bool Handle::IsAlive() const {
    if (Generation == 0) {
        return false;
    }
    return GetTable().At(Index).Generation.load(std::memory_order_acquire) == Generation;
}

Trackable::Trackable() : _handle(Allocate()) {}

Trackable::~Trackable() {
    Release(_handle);
}

std::size_t Internal::LiveTrackableCount() {
    return GetTable().Live.load(std::memory_order_relaxed);
}

}  // namespace Engine
