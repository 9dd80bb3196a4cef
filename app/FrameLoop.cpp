#include "app/FrameLoop.h"

#include "app/ErrorScreen.h"
#include "app/FrameStats.h"
#include "app/ShutdownSignal.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/FontLibrary.h"

#include <chrono>
#include <string>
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
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    auto last = started;
    std::int64_t frames = 0;
    bool errorShown = false;
    Engine::Application& app = world.GetApplication();
    for (;;) {
        if (!app.IsReady() && !app.FatalError() &&
            std::chrono::duration<double>(Clock::now() - started).count() > options.StartUpTimeout) {
            app.ReportFatalError("the game did not finish starting within " +
                                 std::to_string(static_cast<int>(options.StartUpTimeout)) + " seconds");
        }
        if (app.FatalError() && !errorShown) {
            if (options.Host != HostKind::Window) {
                return StopReason::FatalError;
            }
            ErrorScreen::Show(world, *app.FatalError());
            errorShown = true;
        }
        if (ShutdownSignal::Received()) {
            return StopReason::Signal;
        }
        if (world.GetApplication().QuitRequested()) {
            return StopReason::QuitRequested;
        }
        if (options.Frames > 0 && frames >= options.Frames) {
            return StopReason::FramesDone;
        }
        const auto frameStart = Clock::now();
        if (!host.PumpEvents(world)) {
            return StopReason::WindowClosed;
        }
        float dt = options.FixedDt;
        if (dt <= 0.0f) {
            dt = std::chrono::duration<float>(frameStart - last).count();
            // The first frame, and frames after a stall (a debugger, a dragged window), count as
            // one ordinary frame rather than a jump.
            if (frames == 0 || dt > 0.25f) {
                dt = 1.0f / 60.0f;
            }
        }
        const double interval = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        if (options.FixedDt > 0.0f) {
            // A fixed frame time promises the same run on every machine: loads may not race the frames.
            if (auto* assets = world.FindModule<Engine::AssetSystem>()) {
                assets->WaitForWorker();
            }
            if (const auto* fonts = world.FindModule<Engine::FontLibrary>()) {
                fonts->WaitForAtlases();
            }
        }
        world.Step(dt);
        host.EndFrame(world);
        ++frames;
        if (stats != nullptr) {
            stats->Record(std::chrono::duration<double>(Clock::now() - frameStart).count(),
                          frames == 1 ? 1.0 / 60.0 : interval);
        }

        if (host.WantsFramePacing()) {
            const int fps =
                world.GetApplication().TargetFrameRate() > 0 ? world.GetApplication().TargetFrameRate() : 60;
            const auto budget = std::chrono::duration<double>(1.0 / fps);
            const auto spent = Clock::now() - frameStart;
            if (spent < budget) {
                std::this_thread::sleep_for(budget - spent);
            }
        }
    }
}

}  // namespace App
