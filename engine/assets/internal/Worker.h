#pragma once
// One background thread that runs jobs in the order they were posted. Jobs still queued when the
// worker is destroyed are dropped; the one running is finished first.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Engine::Internal {

class Worker {
public:
    Worker();
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Post(std::function<void()> job);
    // Blocks until every job posted so far has run.
    void WaitIdle();

private:
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    bool _busy = false;
    std::deque<std::function<void()>> _jobs;
    bool _stopping = false;
    std::thread _thread;  // last: starts after the queue exists
};

}  // namespace Engine::Internal
