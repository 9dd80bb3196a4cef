#pragma once
// Trackable: the base of everything an Engine::Ref can point at (scene objects and components), and
// of Lifetime, the mark a plain object holds so that tasks and callbacks can be tied to it.
//
// Each trackable holds a slot in a process-wide handle table: an index and a generation. When the
// trackable is deleted its slot's generation moves on, so every Ref still naming the old generation
// reads as empty. Checking a Ref is one array load and one compare.

#include "engine/core/BlockPool.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace Engine {

struct Handle {
    std::uint32_t Index = 0;
    std::uint32_t Generation = 0;  // 0 never names a live trackable

    bool operator==(const Handle&) const = default;
    bool IsAlive() const;
};

class Trackable {
public:
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable();

    Handle GetHandle() const { return _handle; }

    // Scene objects and components come and go by the level: their memory is pooled (BlockPool).
    static void* operator new(std::size_t size) { return Internal::AllocateBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept { Internal::FreeBlock(block, size); }
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* block, std::size_t /*size*/, std::align_val_t align) noexcept {
        // The unsized form: clang declares the sized global ones only with -fsized-deallocation.
        ::operator delete(block, align);
    }

protected:
    Trackable();

private:
    Handle _handle;
};

namespace Internal {
// The number of live trackables; tests use it to check that nothing leaks.
std::size_t LiveTrackableCount();
}  // namespace Internal

}  // namespace Engine
