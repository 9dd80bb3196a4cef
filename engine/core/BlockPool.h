#pragma once
// BlockPool: the memory of scene objects and components (everything Trackable).
//
// A level is tens of thousands of small objects made at once and freed at once. The C library's
// heap sorts and merges every one of those blocks as it frees them, and sorts them again when the
// next level asks; together that was a third of building a level and of tearing one down. Here a
// freed block goes on a list of blocks of its size (16-byte steps up to MaxSize) and the next
// object of that size takes it as it is: a level torn down and the next one built trade blocks.
//
// Each thread keeps its own lists; past a few thousand free blocks of a size it hands half to a
// depot shared by all threads, and it takes from the depot before it cuts a new slab. A thread
// that ends hands its lists to the depot. Slabs are never given back: the pool stays as large as
// the most objects that ever lived at once (a level's), as the heap would without trimming.
// Blocks larger than MaxSize, and everything under AddressSanitizer (which must see each block
// come and go), come from the global operator new.

#include <cstddef>

namespace Engine::Internal {

inline constexpr std::size_t BlockPoolMaxSize = 512;

void* AllocateBlock(std::size_t size);
// size as given to AllocateBlock.
void FreeBlock(void* block, std::size_t size) noexcept;

// Free blocks of this size the calling thread holds (0 when not pooled), for tests.
std::size_t FreeBlocksOfThisThread(std::size_t size);

}  // namespace Engine::Internal
