// unroll: the game's executable. Picks a host, prepares the world, runs the frame loop, and
// leaves through the one clean shutdown path.

#include "app/AutoPlayer.h"
#include "app/ContentCheck.h"
#include "app/ExitCode.h"
#include "app/FrameLoop.h"
#include "app/FrameStats.h"
#include "app/GameSetup.h"
#include "app/HeadlessHost.h"
#include "app/HostOptions.h"
#include "app/LevelCheck.h"
#include "app/MemoryUse.h"
#include "app/OffscreenHost.h"
#include "app/ShutdownSignal.h"
#include "app/WindowHost.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

#include <cstdio>
#include <iostream>
#include <memory>

#ifndef UNROLL_CONTENT_DIR
// Used when the build defines no directory of its own. The path is relative, so it depends on the
// directory the game is started from.
#define UNROLL_CONTENT_DIR "content"
#endif

// The exit code starts as Ok once the loop has ended, and later steps may replace it. A fatal
// error sets CannotStart and a failed screenshot sets Failed even over that, while lost automated
// play and a lost save count only if the code is still Ok.
int main(int argc, char** argv) {
    App::HostOptions options;
    // The test is on the optional, not on the number inside it, so a returned code of 0 ends the
    // run here too.
    if (auto exitCode = App::ParseHostOptions(argc, argv, options)) {
        return *exitCode;
    }
    Engine::LogLevel level = Engine::LogLevel::Info;
    Engine::Log::ParseLevel(options.LogLevel, level);
    Engine::Log::SetLevel(level);
    // Check mode needs no world or host and returns before either is made. The level check runs
    // only when the content check found no faults.
    if (options.CheckContent) {
        const auto content =
            options.ContentDir ? *options.ContentDir : std::filesystem::path(UNROLL_CONTENT_DIR);
        // Any fault is exit 1, however many: a count as the exit code wraps at 256.
        if (App::RunContentCheck(content, App::GameSetup::RegisterTypes, std::cout) != 0) {
            return App::ExitCode::Failed;
        }
        const int faults = App::RunLevelCheck(content, std::cout);
        if (faults != 0) {
            std::cout << faults << (faults == 1 ? " error" : " errors")
                      << " in what the game starts with and its levels\n";
            return App::ExitCode::Failed;
        }
        return App::ExitCode::Ok;
    }
    // Checked before the world and the host exist, so a wrong scene name ends the run without
    // opening a window.
    if (options.Scene) {
        const auto content =
            options.ContentDir ? *options.ContentDir : std::filesystem::path(UNROLL_CONTENT_DIR);
        if (auto exitCode = App::GameSetup::CheckSceneName(content, *options.Scene, std::cerr)) {
            return *exitCode;
        }
    }
    App::ShutdownSignal::Install();

    auto world = std::make_unique<Engine::World>();
    Engine::Application& app = world->GetApplication();
    // Seeding comes before GameSetup::Start, so numbers drawn from this generator during set-up
    // follow the given seed as well.
    if (options.SeedGiven) {
        world->GetRandom().Seed(options.Seed);
    }
    if (options.DataDir) {
        app.SetPersistentDataPath(*options.DataDir);
    }
    app.SetContentPath(options.ContentDir ? *options.ContentDir : std::filesystem::path(UNROLL_CONTENT_DIR));

    // The returned references are dropped: these calls are made for their effect on the world,
    // before the host opens on it and the game starts.
    Engine::Screen::Of(*world);
    Engine::Input::Of(*world);

    // An offscreen run has no window to close: a screenshot without --frames takes one frame.
    if (options.Screenshot && !options.FramesGiven && options.Host == App::HostKind::Offscreen) {
        options.Frames = 1;
    }
    if (options.Size) {
        // Headless keeps this size for the whole run; the window hosts take their drawable size.
        Engine::Screen::Of(*world).SetSize(options.Size->Width, options.Size->Height);
    }
    // Options are captured by reference, so a second call after the offscreen fallback reads their
    // current values. Headless returns from inside the switch; the two GL hosts go on to the
    // shared size step.
    auto makeHost = [&options](App::HostKind kind) -> std::unique_ptr<App::IHost> {
        std::unique_ptr<App::GlHost> gl;
        switch (kind) {
            case App::HostKind::Headless:
                // A FixedDt of 0.0166 passes false here, and 0 or less passes true.
                return std::make_unique<App::HeadlessHost>(options.FixedDt <= 0.0f);
            case App::HostKind::Offscreen:
                gl = std::make_unique<App::OffscreenHost>(options.FixedDt <= 0.0f);
                break;
            case App::HostKind::Window:
                gl = std::make_unique<App::WindowHost>();
                break;
        }
        if (options.Size) {
            gl->SetInitialSize(options.Size->Width, options.Size->Height);
        }
        return gl;
    };
    std::unique_ptr<App::IHost> host = makeHost(options.Host);
    std::string error;
    bool opened = host->Open(*world, error);
    // Only a window run that wants a screenshot gets a second try; other failures to open go
    // straight to the message below.
    if (!opened && options.Screenshot && options.Host == App::HostKind::Window) {
        // No display, but a picture was asked for: draw it offscreen instead.
        Engine::Log::Info("No window ({}); taking the screenshot offscreen", error);
        host->Close();
        // The option itself is changed because the sound device, the logged host name and the
        // screenshot rule below all read it.
        options.Host = App::HostKind::Offscreen;
        // The one-frame default above was skipped while the host was still Window, so it is
        // applied here.
        if (!options.FramesGiven) {
            options.Frames = 1;
        }
        host = makeHost(options.Host);
        error.clear();
        opened = host->Open(*world, error);
    }
    if (!opened) {
        std::fprintf(stderr,
                     "unroll: %s.\n"
                     "unroll: to run without a window, use --headless (for example: unroll --headless "
                     "--frames 600).\n",
                     error.c_str());
        return App::ExitCode::BadUse;
    }
    // Taken after the fallback, which may have replaced the host. It is null for a headless run,
    // so each GL-only step below tests it first.
    auto* glHost = dynamic_cast<App::GlHost*>(host.get());
    if (options.SafeArea) {
        // Every host gets the insets now; the window hosts refit them whenever the size changes.
        Engine::Screen& screen = Engine::Screen::Of(*world);
        screen.SetSafeArea(App::SafeAreaRect(*options.SafeArea, screen.Width(), screen.Height()));
        if (glHost != nullptr) {
            glHost->SetSafeAreaInsets(options.SafeArea);
        }
    }
    // One object serves both the GL host and the frame loop; its summary is read after the loop
    // ends.
    App::FrameStats stats;
    if (glHost != nullptr) {
        glHost->SetFrameStats(&stats);
        if (options.Screenshot) {
            glHost->CaptureFrame(options.Frames);
        }
    }
    // A window or offscreen run plays through the default sound device; headless runs have none.
    Engine::AudioSystem& audio = Engine::AudioSystem::Of(*world);
    // Reads the host kind after the fallback, so a window run that became offscreen still opens
    // the device.
    if (options.Host != App::HostKind::Headless) {
        audio.OpenDevice();
    }
    if (options.Mute) {
        audio.SetMuted(true);
    }
    const char* hostName = options.Host == App::HostKind::Headless    ? "headless"
                           : options.Host == App::HostKind::Offscreen ? "offscreen"
                                                                      : "window";
    Engine::Log::Info("Unroll started ({}); saving progress under {}", hostName,
                      app.PersistentDataPath().string());

    try {
        // An empty name stands for no scene having been asked for.
        App::GameSetup::Start(*world, options.Scene.value_or(std::string()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "unroll: the game cannot start: %s\n", e.what());
        // Leaves before the frame loop, so world->Shutdown() and its save do not run.
        return App::ExitCode::CannotStart;
    }

    App::AutoPlayer* autoPlayer = nullptr;
    if (options.AutoPlay > 0) {
        autoPlayer = &App::AutoPlayer::AddTo(*world, options.AutoPlay, std::cout);
    }

    const App::StopReason reason = App::RunFrameLoop(*host, *world, options, &stats);
    Engine::Log::Info("Shutting down: {}", App::ToString(reason));
    if (options.Stats) {
        Engine::Log::Info("Frame stats: {}", stats.Summary());
        Engine::Log::Info("Memory: {}", App::MemoryUse::Read().Summary());
    }
    int exitCode = App::ExitCode::Ok;
    if (const auto& fatal = app.FatalError()) {
        std::fprintf(stderr, "unroll: the game cannot go on: %s\n", fatal->c_str());
        exitCode = App::ExitCode::CannotStart;
    }
    // A window that showed the error screen still takes its picture: that is what the player saw.
    if (options.Screenshot && glHost != nullptr &&
        (exitCode == App::ExitCode::Ok || options.Host == App::HostKind::Window)) {
        std::string screenshotError;
        if (glHost->WriteScreenshot(*options.Screenshot, screenshotError)) {
            Engine::Log::Info("Screenshot written to {}", options.Screenshot->string());
        } else {
            std::fprintf(stderr, "unroll: %s.\n", screenshotError.c_str());
            exitCode = App::ExitCode::Failed;
        }
    }
    // Play that was cut short counts as lost too: if the loop stops before the player is done, the
    // run fails even without a recorded failure.
    if (autoPlayer != nullptr && exitCode == App::ExitCode::Ok &&
        (autoPlayer->Failed() || !autoPlayer->Done())) {
        std::fprintf(stderr, "unroll: automated play did not win %d levels.\n", options.AutoPlay);
        exitCode = App::ExitCode::AutoPlayFailed;
    }
    // Kept apart from world.reset() because app is a reference into the world, and SaveFailure()
    // must be read after the last save but before the world is gone.
    world->Shutdown();
    // The shutdown save is the last one: only now is it known whether this run's progress was kept.
    if (const auto& lost = app.SaveFailure(); lost && exitCode == App::ExitCode::Ok) {
        std::fprintf(stderr, "unroll: the progress of this run was not saved: %s\n", lost->c_str());
        exitCode = App::ExitCode::NotSaved;
    }
    // Destroys the world while the host is still open. Left to scope exit, the order would be
    // reversed, since host is declared after world.
    world.reset();
    host->Close();
    Engine::Log::Info("Goodbye");
    return exitCode;
}
