#pragma once
// Work handed to the main thread by worker threads (finished asset reads). Drained once per
// frame in the MainThread phase; work posted while draining waits for the next frame.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace Engine {

class MainThreadQueue {
public:
    // Thread-safe.
    void Post(std::function<void()> work);
    // Main thread only. Runs what was posted before the call; an exception from one item is
    // logged and the rest still run. Returns how many items ran.
    std::size_t Drain();
    std::size_t PendingCount() const;
    // Returns once something is pending or at deadline, whichever is first; whether something is.
    // For a frame loop that need not wait out a whole frame when a load finishes early.
    bool WaitForWorkUntil(std::chrono::steady_clock::time_point deadline) const;

private:
    mutable std::mutex _mutex;
    mutable std::condition_variable _posted;
    std::vector<std::function<void()>> _pending;
};

}  // namespace Engine
