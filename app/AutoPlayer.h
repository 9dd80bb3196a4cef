#pragma once
// The automated player: plays levels through the real input path, the way a player's finger
// would. While a tutorial step waits it taps the step's target, as a player follows the pointer;
// otherwise it taps the highest resting roll that takes taps, at its point on the screen (the main
// camera's projection); a roll that backs up is put aside until another roll has finished; once the win
// window has opened it presses "Next" at the button's place on the screen. One line per level goes
// to its output; when the asked number of levels is done it asks the application to quit, so the
// clean shutdown path saves the progress.

#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Gameplay {
class GameController;
}
namespace Gameplay::BaseToiletRoll {
class ToiletRollBase;
}

namespace App {

class AutoPlayer {
public:
    struct LevelResult {
        int Template = 0;  // the number of the level template played
        int Shown = 0;     // the level number the player saw
        int Rolls = 0;
        int Coins = 0;
        std::int64_t Frames = 0;
        int TutorialSteps = 0;      // steps of the level's tutorial; 0 for a level without one
        int TutorialStepsDone = 0;  // of those, finished when the level was won
    };

    // Seconds of game time a level may take before the player gives up.
    static constexpr float LevelTimeLimit = 120.0f;

    // Plays levels levels from the next frame on; out receives one line per level.
    static AutoPlayer& AddTo(Engine::World& world, int levels, std::ostream& out);
    AutoPlayer(Engine::World& world, int levels, std::ostream& out);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    bool Done() const { return _done; }
    // A level was not won within the time limit (the reason is logged).
    bool Failed() const { return _failed; }
    const std::vector<LevelResult>& Results() const { return _results; }

    static std::string Line(const LevelResult& result);
    // The controller of the level in the active scene, or nullptr while none is built.
    static Gameplay::GameController* FindController(Engine::World& world);
    // The roll that the level's waiting tutorial step wants tapped, while a tap can start it;
    // nullptr when no step waits.
    static Gameplay::BaseToiletRoll::ToiletRollBase* StepTarget(Gameplay::GameController& controller);
    // Where the player taps next to play on, in screen pixels from the lower-left corner: the roll
    // the waiting tutorial step wants, else the highest resting roll that takes taps. Nothing while
    // no level stands or no roll can be tapped. The browser test taps there (web/WebMain.cpp).
    static std::optional<Engine::Vec2> NextTapPoint(Engine::World& world);

private:
    // The roll to tap next, leaving out those in skip (rolls that backed up); nullptr when none.
    static Gameplay::BaseToiletRoll::ToiletRollBase* ChooseRoll(Gameplay::GameController& controller,
                                                                const std::set<const void*>& skip);
    void Frame();
    void Play(Gameplay::GameController& controller);
    bool WinWindowOpen(Gameplay::GameController& controller) const;
    void PressNext(Gameplay::GameController& controller);
    void Finish(bool failed, const std::string& why);

    Engine::World& _world;
    int _levels;
    std::ostream& _out;
    Engine::CallbackId _callback = 0;
    Engine::Ref<Gameplay::GameController> _controller;
    LevelResult _current;
    std::int64_t _levelStartFrame = 0;
    double _levelStartTime = 0.0;
    double _waitUntil = 0.0;
    Engine::Ref<Gameplay::BaseToiletRoll::ToiletRollBase> _tapped;
    int _tapFrames = 0;
    int _finishedCount = 0;
    std::set<const void*> _backedUp;
    bool _nextPressed = false;
    bool _done = false;
    bool _failed = false;
    std::vector<LevelResult> _results;
};

}  // namespace App
