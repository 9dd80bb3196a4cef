#include "engine/core/Trackable.h"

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
    std::size_t Live = 0;

    Slot& At(std::uint32_t index) {
        Slot* chunk = Chunks[index >> ChunkBits].load(std::memory_order_acquire);
        return chunk[index & (ChunkSize - 1)];
    }

    Handle Allocate() {
        std::lock_guard lock(Mutex);
        std::uint32_t index = 0;
        if (!Free.empty()) {
            index = Free.back();
            Free.pop_back();
        } else {
            index = Next++;
            const std::uint32_t chunk = index >> ChunkBits;
            assert(chunk < MaxChunks && "handle table exhausted");
            if (Chunks[chunk].load(std::memory_order_relaxed) == nullptr) {
                Chunks[chunk].store(new Slot[ChunkSize], std::memory_order_release);
            }
        }
        Slot& slot = At(index);
        std::uint32_t gen = slot.Generation.load(std::memory_order_relaxed) + 1;
        if (gen == 0) {
            gen = 1;
        }
        slot.Generation.store(gen, std::memory_order_release);
        ++Live;
        return {index, gen};
    }

    void Release(Handle h) {
        std::lock_guard lock(Mutex);
        Slot& slot = At(h.Index);
        // Moving the generation on is what makes every Ref to this trackable read as empty.
        slot.Generation.store(h.Generation + 1 == 0 ? 1 : h.Generation + 1, std::memory_order_release);
        Free.push_back(h.Index);
        --Live;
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

}  // namespace

bool Handle::IsAlive() const {
    if (Generation == 0) {
        return false;
    }
    return GetTable().At(Index).Generation.load(std::memory_order_acquire) == Generation;
}

Trackable::Trackable() : _handle(GetTable().Allocate()) {}

Trackable::~Trackable() {
    GetTable().Release(_handle);
}

std::size_t Internal::LiveTrackableCount() {
    Table& t = GetTable();
    std::lock_guard lock(t.Mutex);
    return t.Live;
}

}  // namespace Engine
