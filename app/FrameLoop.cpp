#include "app/FrameLoop.h"

#include "app/FrameRunner.h"
#include "engine/core/World.h"

#include <chrono>
#include <thread>

namespace App {

const char* ToString(StopReason reason) {
    switch (reason) {
        case StopReason::WindowClosed:
            return "the window was closed";
        case StopReason::FramesDone:
            return "the requested frames have run";
        case StopReason::Signal:
            return "a stop signal arrived";
        case StopReason::QuitRequested:
            return "the game asked to quit";
        case StopReason::FatalError:
            return "the game cannot go on";
    }
    return "unknown";
}

namespace {

// Until the game is ready its frames carry the start-up chain along under a curtain that does not
// move, and each step of the chain waits for a load and then for the next frame. Those frames
// begin as soon as a load has finished rather than a whole frame later: some 17 ms per step.
bool StartingUp(Engine::World& world) {
    const Engine::Application& app = world.GetApplication();
    return !app.IsReady() && !app.FatalError();
}

}  // namespace

StopReason RunFrameLoop(IHost& host, Engine::World& world, const HostOptions& options, FrameStats* stats) {
    FrameRunner runner(host, world, options, stats);
    for (;;) {
        if (auto reason = runner.RunFrame()) {
            return *reason;
        }
        if (host.WantsFramePacing()) {
            const int fps =
                world.GetApplication().TargetFrameRate() > 0 ? world.GetApplication().TargetFrameRate() : 60;
            const auto due = runner.FrameStart() + std::chrono::duration_cast<FrameRunner::Clock::duration>(
                                                       std::chrono::duration<double>(1.0 / fps));
            if (StartingUp(world)) {
                world.MainThread().WaitForWorkUntil(due);
            } else {
                std::this_thread::sleep_until(due);
            }
        }
    }
}

}  // namespace App
