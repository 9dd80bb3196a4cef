/*
 * Passes work from other threads to the main thread through one mutex-guarded vector. Post fills
 * it and wakes WaitForWorkUntil, and Drain empties it.
 */
#include "engine/core/MainThreadQueue.h"

#include "engine/core/Log.h"

namespace Engine {

void MainThreadQueue::Post(std::function<void()> work) {
    {
        std::lock_guard lock(_mutex);
        _pending.push_back(std::move(work));
    }
    _posted.notify_all();
}

bool MainThreadQueue::WaitForWorkUntil(std::chrono::steady_clock::time_point deadline) const {
    std::unique_lock lock(_mutex);
    // The predicate is tested before waiting, so work posted earlier returns true at once.
    return _posted.wait_until(lock, deadline, [this] { return !_pending.empty(); });
}

std::size_t MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        // Taking the batch out lets the items run unlocked, so one may call Post without deadlock.
        batch.swap(_pending);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error("Exception in main-thread work: {}", e.what());
        } catch (...) {
            Log::Error("Unknown exception in main-thread work");
        }
    }
    return batch.size();
}

std::size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(_mutex);
    return _pending.size();
}

}  // namespace Engine
