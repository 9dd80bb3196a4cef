#pragma once
// One frame of the loop every host runs: the start-up backstop, the fatal error screen, the stop
// conditions, events, the world's step and the shown frame. A desktop host calls it in a loop of
// its own (RunFrameLoop); the browser calls it once per animation frame, since a page may never
// block its main thread.

#include "app/FrameLoop.h"
#include "app/HeapTrimmer.h"
#include "app/HostOptions.h"
#include "app/IHost.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace Engine {
class World;
}

namespace App {

class FrameStats;

class FrameRunner {
public:
    using Clock = std::chrono::steady_clock;

    // host, world, options and stats (if given) must outlive the runner.
    FrameRunner(IHost& host, Engine::World& world, const HostOptions& options, FrameStats* stats = nullptr);

    // Runs one frame, or none when the run is over: then the reason it ended.
    std::optional<StopReason> RunFrame();
    // When the frame that RunFrame last ran began.
    Clock::time_point FrameStart() const { return _frameStart; }

private:
    IHost& _host;
    Engine::World& _world;
    const HostOptions& _options;
    FrameStats* _stats;
    Clock::time_point _started;
    Clock::time_point _last;
    Clock::time_point _frameStart;
    std::int64_t _frames = 0;
    HeapTrimmer _heapTrimmer;
    bool _errorShown = false;
};

}  // namespace App
