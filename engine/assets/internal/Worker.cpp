/*
 * Runs posted jobs one at a time in posting order, either inside Post itself or on a thread that
 * sleeps until a job or the stop flag arrives. In the threaded build one mutex guards the queue
 * and both flags, and jobs run outside it, so a job may itself post more.
 */
#include "engine/assets/internal/Worker.h"

#include "engine/core/Log.h"

namespace Engine::Internal {

#ifdef UNROLL_NO_THREADS

Worker::Worker() = default;
Worker::~Worker() = default;

void Worker::Post(std::function<void()> job) {
    try {
        job();
    } catch (const std::exception& e) {
        Log::Error("Asset worker job failed: {}", e.what());
    }
}

void Worker::WaitIdle() {}

#else

Worker::Worker() : _thread([this] { Run(); }) {}

Worker::~Worker() {
    // Receives the jobs that will not run, and destroys them and whatever they captured after the
    // join, with the mutex released.
    std::deque<std::function<void()> > dropped;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        dropped.swap(_jobs);
    }
    _wake.notify_all();
    _thread.join();
}

void Worker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

void Worker::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_stopping) {
                return;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
            // Set under the same lock as the pop; otherwise WaitIdle could see an empty queue and
            // return while this job still runs.
            _busy = true;
        }
        try {
            job();
        } catch (const std::exception& e) {
            // Jobs report their own failures; anything left is a bug worth seeing, not a crash.
            Log::Error("Asset worker job failed: {}", e.what());
        }
        {
            std::lock_guard lock(_mutex);
            _busy = false;
        }
        _idle.notify_all();
    }
}

void Worker::WaitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _stopping || (_jobs.empty() && !_busy); });
}

#endif

}  // namespace Engine::Internal
