#pragma once
// One run of the real game offscreen, for pictures: the game started at a chosen level with its
// own temporary save, stepped frame by frame at 60 frames per second, and the frame just drawn
// written as PNG on request.

#include "app/OffscreenHost.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Gameplay {
class GameController;
}
namespace Gameplay::BaseToiletRoll {
class ToiletRollBase;
}

namespace Tools::Shots {

class ShotSession {
public:
    // The shape of the frame: a size in pixels and the insets of a phone's safe area.
    struct Screen {
        int Width = 540;
        int Height = 960;
        std::optional<App::SafeAreaInsets> Insets;
    };

    // How far the start goes before the constructor returns: until the level is built and the
    // curtain has lifted, or only until the first frame is drawn (the splash).
    enum class Until { LevelBuilt, FirstFrame };

    // Starts the game on content at the given level (a save file says so). Throws when the game
    // cannot start or the level never becomes playable.
    ShotSession(const std::filesystem::path& content, int level, Screen screen,
                Until until = Until::LevelBuilt);
    ShotSession(const std::filesystem::path& content, int level) : ShotSession(content, level, Screen{}) {}
    ~ShotSession();
    ShotSession(const ShotSession&) = delete;
    ShotSession& operator=(const ShotSession&) = delete;

    Engine::World& World() { return *_world; }
    Gameplay::GameController& Controller();

    void StepFrames(int frames);
    void StepSeconds(float seconds);
    // Steps until done() holds; throws with what after maxSeconds of game time.
    void StepUntil(const std::function<bool()>& done, float maxSeconds, const std::string& what);

    // Steps until the level's opening camera move has risen to the game view and come to rest.
    void WaitForGameView();

    // A finger's tap at the point of the world the main camera sees there.
    void TapWorldPoint(Engine::Vec3 point);
    // Draws one more frame, writes it to file and says so on standard output.
    void Capture(const std::filesystem::path& file);

private:
    std::filesystem::path _data;
    std::unique_ptr<Engine::World> _world;
    App::OffscreenHost _host{false};
    bool _hostOpen = false;
    std::int64_t _frames = 0;
};

}  // namespace Tools::Shots
