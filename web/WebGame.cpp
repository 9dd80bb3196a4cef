/*
 * Runs one game in the page, from opening the host to reporting an exit code. Start builds the
 * world, opens the host on it, starts the game and creates the frame runner last; Frame steps that
 * runner until it returns a reason to stop, and End then tears everything down. _ended is the
 * shared guard: once it is set, Frame and NextTapPoint do nothing and the destructor does not end
 * the run again.
 */
#include "web/WebGame.h"

#include "app/AutoPlayer.h"
#include "app/ExitCode.h"
#include "app/GameSetup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "web/BrowserStorage.h"

#include <emscripten.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace Web {

namespace {

// Where the page's packed content is mounted (scripts/web packs content/ there).
constexpr const char* ContentFolder = "/content";

void TellPage(int exitCode) {
    const std::string script =
        "if (Module.unrollEnded) Module.unrollEnded(" + std::to_string(exitCode) + ");";
    emscripten_run_script(script.c_str());
}

}  // namespace

WebGame::WebGame(App::HostOptions options) : _options(std::move(options)) {}

WebGame::~WebGame() {
    // Without a Start there is no world, and End dereferences it.
    if (!_ended && _world) {
        End(App::ExitCode::Ok);
    }
}

bool WebGame::Start() {
    _world = std::make_unique<Engine::World>();
    Engine::Application& app = _world->GetApplication();
    if (_options.SeedGiven) {
        _world->GetRandom().Seed(_options.Seed);
    }
    app.SetPersistentDataPath(BrowserStorage::Folder());
    app.SetContentPath(ContentFolder);
    Engine::Screen::Of(*_world);
    Engine::Input::Of(*_world);

    std::string error;
    if (!_host.Open(*_world, error)) {
        // End is bypassed because no game has started: there is no shutdown save and no flush, and
        // the world stays until this object is destroyed.
        std::fprintf(stderr, "unroll: %s.\n", error.c_str());
        _ended = true;
        TellPage(App::ExitCode::BadUse);
        return false;
    }
    _host.SetFrameStats(&_stats);
    // The browser keeps the sound suspended until the player first touches the page; SDL resumes
    // it then.
    Engine::AudioSystem& audio = Engine::AudioSystem::Of(*_world);
    audio.OpenDevice();
    if (_options.Mute) {
        audio.SetMuted(true);
    }
    Engine::Log::Info("Unroll started (browser); saving progress in the browser's storage");
    std::string scene;
    if (_options.Scene) {
        // A nonzero result means the name was refused; scene then stays empty, as if none had been
        // asked for.
        if (App::GameSetup::CheckSceneName(ContentFolder, *_options.Scene, std::cerr)) {
            std::fprintf(stderr, "unroll: the page goes on with the game\n");
        } else {
            scene = *_options.Scene;
        }
    }
    try {
        App::GameSetup::Start(*_world, scene);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "unroll: the game cannot start: %s\n", e.what());
        End(App::ExitCode::CannotStart);
        return false;
    }
    if (_options.AutoPlay > 0) {
        // A borrowed pointer, which End clears before the world goes.
        _autoPlayer = &App::AutoPlayer::AddTo(*_world, _options.AutoPlay, std::cout);
    }
    _runner = std::make_unique<App::FrameRunner>(_host, *_world, _options, &_stats);
    return true;
}

void WebGame::Frame() {
    if (_ended || !_runner) {
        return;
    }
    // Empty while the run goes on.
    const auto reason = _runner->RunFrame();
    if (!_readyTold && _world->GetApplication().IsReady()) {
        // The first level stands: the page takes its loading bar away.
        _readyTold = true;
        EM_ASM({
            if (Module.unrollReady)
                Module.unrollReady();
        });
    }
    if (!reason) {
        return;
    }
    Engine::Log::Info("Shutting down: {}", App::ToString(*reason));
    int exitCode = App::ExitCode::Ok;
    if (const auto& fatal = _world->GetApplication().FatalError()) {
        std::fprintf(stderr, "unroll: the game cannot go on: %s\n", fatal->c_str());
        exitCode = App::ExitCode::CannotStart;
    }
    // Must be read before End clears the pointer. Stopping early counts as failure too: if neither
    // Failed nor Done holds, the code becomes AutoPlayFailed. A fatal error keeps its own code.
    if (_autoPlayer != nullptr && exitCode == App::ExitCode::Ok &&
        (_autoPlayer->Failed() || !_autoPlayer->Done())) {
        std::fprintf(stderr, "unroll: automated play did not win %d levels.\n", _options.AutoPlay);
        exitCode = App::ExitCode::AutoPlayFailed;
    }
    End(exitCode);
}

std::optional<Engine::Vec2> WebGame::NextTapPoint() const {
    if (_ended || !_world) {
        return std::nullopt;
    }
    return App::AutoPlayer::NextTapPoint(*_world);
}

void WebGame::End(int exitCode) {
    _ended = true;
    // The runner was built on the world and the host, so it goes before either.
    _runner.reset();
    _autoPlayer = nullptr;
    _world->Shutdown();
    // Checked after Shutdown, whose save can fail, and before the reset destroys the text. Only Ok
    // is replaced: AutoPlayFailed stays AutoPlayFailed.
    if (const auto& lost = _world->GetApplication().SaveFailure(); lost && exitCode == App::ExitCode::Ok) {
        std::fprintf(stderr, "unroll: the progress of this run was not saved: %s\n", lost->c_str());
        exitCode = App::ExitCode::NotSaved;
    }
    _world.reset();
    _host.Close();
    // The shutdown save is in the folder now; this carries it to the browser's storage.
    BrowserStorage::Flush();
    Engine::Log::Info("Goodbye");
    // Comes last, when the flush has been requested but may still be running.
    TellPage(exitCode);
}

}  // namespace Web
