#pragma once
// One background thread that runs jobs in the order they were posted. Jobs still queued when the
// worker is destroyed are dropped; the one running is finished first.
//
// Built with UNROLL_NO_THREADS (the browser build: a page has threads only when its server sends
// the cross-origin isolation headers, which a plain static server does not), a job runs at once
// on the thread that posts it. What the jobs hand back still reaches the game in a later frame,
// through the main-thread queue, so the game sees the same order either way.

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
#ifndef UNROLL_NO_THREADS
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    bool _busy = false;
    std::deque<std::function<void()>> _jobs;
    bool _stopping = false;
    std::thread _thread;  // last: starts after the queue exists
#endif
};

}  // namespace Engine::Internal
