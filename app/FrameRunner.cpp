/*
 * Runs a single frame each time RunFrame is called, or returns why the run is over. The stop
 * conditions are tested first; then events are pumped, the world is stepped, the host ends the
 * frame and its times are recorded. _frames and _last link one call to the next.
 */
#include "app/FrameRunner.h"

#include "app/ErrorScreen.h"
#include "app/FrameStats.h"
#include "app/ShutdownSignal.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/World.h"
#include "engine/ui/FontLibrary.h"

#include <string>

namespace App {

FrameRunner::FrameRunner(IHost& host, Engine::World& world, const HostOptions& options, FrameStats* stats)
    : _host(host),
      _world(world),
      _options(options),
      _stats(stats),
      _started(Clock::now()),
      _last(_started),
      _frameStart(_started) {}

std::optional<StopReason> FrameRunner::RunFrame() {
    Engine::Application& app = _world.GetApplication();
    if (!app.IsReady() && !app.FatalError() &&
        std::chrono::duration<double>(Clock::now() - _started).count() > _options.StartUpTimeout) {
        app.ReportFatalError("the game did not finish starting within " +
                             std::to_string(static_cast<int>(_options.StartUpTimeout)) + " seconds");
    }
    // Stands before the other stop tests, so without a window a fatal error decides the reason
    // even if a quit was requested too. _errorShown keeps the screen from being added again in
    // later frames.
    if (app.FatalError() && !_errorShown) {
        if (_options.Host != HostKind::Window) {
            return StopReason::FatalError;
        }
        ErrorScreen::Show(_world, *app.FatalError());
        _errorShown = true;
    }
    if (ShutdownSignal::Received()) {
        return StopReason::Signal;
    }
    if (app.QuitRequested()) {
        return StopReason::QuitRequested;
    }
    // _frames counts completed frames: with Frames at 3, the fourth call returns here. 0 means no
    // limit.
    if (_options.Frames > 0 && _frames >= _options.Frames) {
        return StopReason::FramesDone;
    }
    _frameStart = Clock::now();
    if (!_host.PumpEvents(_world)) {
        return StopReason::WindowClosed;
    }
    float dt = _options.FixedDt;
    if (dt <= 0.0f) {
        dt = std::chrono::duration<float>(_frameStart - _last).count();
        // The first frame, and frames after a stall (a debugger, a dragged window, a page in a
        // hidden tab), count as one ordinary frame rather than a jump.
        if (_frames == 0 || dt > 0.25f) {
            dt = 1.0f / 60.0f;
        }
    }
    // Taken before _last moves on, and kept as measured: after a stall of 2 s without a fixed
    // frame time, dt is 1/60 but the interval is 2 s.
    const double interval = std::chrono::duration<double>(_frameStart - _last).count();
    _last = _frameStart;
    if (_options.FixedDt > 0.0f) {
        // A fixed frame time promises the same run on every machine: loads may not race the frames.
        if (auto* assets = _world.FindModule<Engine::AssetSystem>()) {
            assets->WaitForWorker();
        }
        if (const auto* fonts = _world.FindModule<Engine::FontLibrary>()) {
            fonts->WaitForAtlases();
        }
    }
    _world.Step(dt);
    _host.EndFrame(_world);
    ++_frames;
    const auto* assets = _world.FindModule<Engine::AssetSystem>();
    _heapTrimmer.Frame(app.IsReady(), assets != nullptr ? assets->LoadCount() : 0);
    if (_stats != nullptr) {
        // _frames is already 1 after the first frame, whose interval would run from the runner's
        // construction; an ordinary 1/60 is recorded instead.
        _stats->Record(std::chrono::duration<double>(Clock::now() - _frameStart).count(),
                       _frames == 1 ? 1.0 / 60.0 : interval);
    }
    return std::nullopt;
}

}  // namespace App
