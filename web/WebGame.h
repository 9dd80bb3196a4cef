#pragma once
// One run of the game in the page: the world, the browser host and the frame runner, started
// once the page has read the save folder in, stepped by the browser once per animation frame,
// and ended through the same shutdown path as the desktop (the automated player's last level, a
// fatal error). The page learns how it ended from Module.unrollEnded(exitCode).

#include "app/FrameRunner.h"
#include "app/FrameStats.h"
#include "app/HostOptions.h"
#include "web/WebHost.h"

#include "engine/core/Math.h"

#include <memory>
#include <optional>

namespace Engine {
class World;
}

namespace App {
class AutoPlayer;
}

namespace Web {

class WebGame {
public:
    explicit WebGame(App::HostOptions options);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // Opens the canvas and starts the game. False (after telling the page) when it cannot.
    bool Start();
    // One frame; ends the run when the frame runner says it is over.
    void Frame();
    bool Ended() const { return _ended; }
    // Where the player would tap next (AutoPlayer::NextTapPoint): screen pixels from the canvas's
    // lower-left corner; nothing while no roll can be tapped or the run has ended.
    std::optional<Engine::Vec2> NextTapPoint() const;

private:
    void End(int exitCode);

    App::HostOptions _options;
    std::unique_ptr<Engine::World> _world;
    WebHost _host;
    App::FrameStats _stats;
    std::unique_ptr<App::FrameRunner> _runner;
    App::AutoPlayer* _autoPlayer = nullptr;
    bool _readyTold = false;
    bool _ended = false;
};

}  // namespace Web
