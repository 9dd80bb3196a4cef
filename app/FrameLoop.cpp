/*
 * Runs frames one after another through a FrameRunner until it gives a reason to stop, and puts
 * such reasons into words.
 */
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

StopReason RunFrameLoop(IHost& host, Engine::World& world, const HostOptions& options, FrameStats* stats) {
    FrameRunner runner(host, world, options, stats);
    for (;;) {
        if (auto reason = runner.RunFrame()) {
            return *reason;
        }
        // Sleeps off what is left of the frame, measured from its start: at 50 frames per second
        // the budget is 20 ms, so 5 ms of work leaves a sleep of 15 ms. A target of 0 or less
        // counts as 60.
        if (host.WantsFramePacing()) {
            const int fps =
                world.GetApplication().TargetFrameRate() > 0 ? world.GetApplication().TargetFrameRate() : 60;
            const auto budget = std::chrono::duration<double>(1.0 / fps);
            const auto spent = FrameRunner::Clock::now() - runner.FrameStart();
            if (spent < budget) {
                std::this_thread::sleep_for(budget - spent);
            }
        }
    }
}

}  // namespace App
