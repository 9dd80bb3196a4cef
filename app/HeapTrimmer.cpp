/*
 * Calls the release function once the load count has stayed unchanged long enough; a changed count
 * rearms it.
 */
#include "app/HeapTrimmer.h"

#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace App {

HeapTrimmer::HeapTrimmer(std::function<void()> release) : _release(std::move(release)) {}

void HeapTrimmer::Frame(bool ready, std::size_t loads) {
    if (loads != _loads) {
        _loads = loads;
        _quietFrames = 0;
        _untrimmed = true;
        return;
    }
    // Frames that are not ready leave the count alone; the 30th quiet ready one trims.
    if (_untrimmed && ready && ++_quietFrames >= QuietFrames) {
        _release();
        _untrimmed = false;
    }
}

void HeapTrimmer::ReleaseFreeHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace App
