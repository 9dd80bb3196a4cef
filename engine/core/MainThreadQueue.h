#pragma once
// Work handed to the main thread by worker threads (finished asset reads). Drained once per
// frame in the MainThread phase; work posted while draining waits for the next frame.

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

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
};

}  // namespace Engine
