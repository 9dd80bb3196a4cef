/*
 * Plays one level of the game without a window and writes chosen frames as pictures. The
 * constructor prepares a temporary save, a world and an offscreen host, then starts the game;
 * after that, time moves only through StepFrames, on which the other stepping, waiting and
 * capturing methods rest. Each frame lasts a fixed 1/60 s of game time however long it takes to
 * draw.
 */
#include "tools/shots/ShotSession.h"

#include "Gameplay/GameController.h"
#include "app/AutoPlayer.h"
#include "app/GameSetup.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/CameraBrain.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/FontLibrary.h"

#include <fstream>
#include <iostream>
#include <stdexcept>

namespace Tools::Shots {

namespace {
constexpr float FrameTime = 1.0f / 60.0f;
}

// The folder name joins the level with this object's address, so sessions alive together in one
// process do not share save data.
ShotSession::ShotSession(const std::filesystem::path& content, int level, Screen screen, Until until)
    : _data(std::filesystem::temp_directory_path() /
            ("unroll-shots-" + std::to_string(level) + "-" +
             std::to_string(reinterpret_cast<std::uintptr_t>(this)))) {
    std::filesystem::create_directories(_data / "Data");
    // The stream is a temporary, so the file is closed at the end of this statement, before the
    // game starts. Level 5 is saved as current level 5 with 4 levels finished.
    std::ofstream(_data / "Data" / "SaveData.json")
        << R"({"DataLevels":{"CurrentLevel":)" << level << R"(,"CountFinishLevel":)" << level - 1
        << R"(},"CountCoin":0})";

    _world = std::make_unique<Engine::World>();
    // A fixed seed gives the world's random generator the same start in every session.
    _world->GetRandom().Seed(7);
    _world->GetApplication().SetPersistentDataPath(_data);
    _world->GetApplication().SetContentPath(content);
    Engine::Screen::Of(*_world);
    Engine::Input::Of(*_world);
    _host.SetInitialSize(screen.Width, screen.Height);
    _host.SetSafeAreaInsets(screen.Insets);
    std::string error;
    if (!_host.Open(*_world, error)) {
        throw std::runtime_error("no offscreen drawing: " + error);
    }
    _hostOpen = true;
    App::GameSetup::Start(*_world);
    // Returns before any frame is stepped, so the caller's first step is the game's first frame.
    if (until == Until::FirstFrame) {
        return;
    }
    StepUntil([this] { return App::AutoPlayer::FindController(*_world) != nullptr; }, 10.0f,
              "level " + std::to_string(level) + " to be built");
    StepSeconds(0.6f);  // the curtain lifts and the gameplay window fades in
}

ShotSession::~ShotSession() {
    // The world is shut down and destroyed while the host is still open; the host closes only
    // afterwards.
    _world->Shutdown();
    _world.reset();
    if (_hostOpen) {
        _host.Close();
    }
    // The error_code overload reports a failed removal instead of throwing, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_data, ignored);
}

Gameplay::GameController& ShotSession::Controller() {
    Gameplay::GameController* controller = App::AutoPlayer::FindController(*_world);
    if (controller == nullptr) {
        throw std::runtime_error("no level is built");
    }
    return *controller;
}

void ShotSession::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        _host.PumpEvents(*_world);
        // Waiting for the workers before each step keeps a picture from depending on how fast
        // background loading happens to run.
        if (auto* assets = _world->FindModule<Engine::AssetSystem>()) {
            assets->WaitForWorker();
        }
        // Text bakes on a worker: a picture shows it as a player would see it a moment later.
        if (const auto* fonts = _world->FindModule<Engine::FontLibrary>()) {
            fonts->WaitForAtlases();
        }
        _world->Step(FrameTime);
        _host.EndFrame(*_world);
        ++_frames;
    }
}

void ShotSession::StepSeconds(float seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame: 0.6 s becomes 36 frames.
    StepFrames(static_cast<int>(seconds / FrameTime + 0.5f));
}

void ShotSession::StepUntil(const std::function<bool()>& done, float maxSeconds, const std::string& what) {
    // The condition is tested before the first step, so one that already holds costs no frame.
    for (float t = 0.0f; !done(); t += FrameTime) {
        if (t > maxSeconds) {
            throw std::runtime_error("waited " + std::to_string(static_cast<int>(maxSeconds)) + " s for " +
                                     what);
        }
        StepFrames(1);
    }
}

void ShotSession::WaitForGameView() {
    Engine::CameraBrain& brain = Engine::CameraBrain::Of(*_world);
    StepUntil(
        [&brain] {
            const Engine::VirtualCamera* live = brain.LiveCamera();
            // The right camera being live is not enough: during a blend the view is still on its
            // way there.
            return live != nullptr && live->GetObject().Name() == "Game View" && !brain.IsBlending();
        },
        5.0f, "the camera to reach the game view");
}

void ShotSession::TapWorldPoint(Engine::Vec3 point) {
    Engine::Camera* camera = Engine::Camera::Main(*_world);
    if (camera == nullptr) {
        throw std::runtime_error("no main camera to tap through");
    }
    const Engine::Vec3 screen = camera->WorldToScreenPoint(point);
    // The tap is scheduled for the next frame and nothing is stepped here, so the caller must step
    // for it to be played.
    Engine::Input::Of(*_world).ScriptTap(_world->GetTime().FrameCount() + 1, {screen.x, screen.y});
}

void ShotSession::Capture(const std::filesystem::path& file) {
    // The request goes in before the frame is drawn. _frames counts completed frames, so _frames +
    // 1 is the one StepFrames(1) draws next, and each capture moves the game on by one frame.
    _host.CaptureFrame(_frames + 1);
    StepFrames(1);
    std::string error;
    if (!_host.WriteScreenshot(file, error)) {
        throw std::runtime_error(error);
    }
    std::cout << "wrote " << file.string() << "\n";
}

}  // namespace Tools::Shots
