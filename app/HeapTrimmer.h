#pragma once
// HeapTrimmer: hands the heap's free pages back to the system once the loads of the start, and
// of every level after it, have settled. The C library keeps what a load freed (the parsed files
// and scenes, the old level's objects, the worker's passing buffers) for later use: after the
// start a megabyte or more, after a level half a megabyte to a megabyte, which the game would not
// ask for again until the next one. A trim takes some 0.6 ms (a window on llvmpipe), once a level.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace App {

class HeapTrimmer {
public:
    // Frames without a new load, with the game ready, before the heap is trimmed: half a second.
    static constexpr std::int64_t QuietFrames = 30;

    // release hands the free pages back; by default the C library's malloc_trim (none elsewhere).
    explicit HeapTrimmer(std::function<void()> release = ReleaseFreeHeap);

    // Once a frame: whether the game is ready, and how many loads it has started so far.
    void Frame(bool ready, std::size_t loads);

    static void ReleaseFreeHeap();

private:
    std::function<void()> _release;
    std::size_t _loads = 0;
    std::int64_t _quietFrames = 0;
    bool _untrimmed = true;  // the start's loads, then every later one, not yet trimmed after
};

}  // namespace App
