/*
 * Plays levels from a callback in the LateUpdate phase of the world's step. Frame finds the
 * current level's controller, starts a fresh record when that controller is a new one, and then
 * either deals with an open win window or lets Play choose a roll and tap it. A tap is only
 * scripted here and its effect shows in later frames, so the tapped roll, the wait time and the
 * rolls put aside are carried from frame to frame. Finish ends the run and asks the application to
 * quit.
 */
#include "app/AutoPlayer.h"

#include "Gameplay/BaseToiletRoll/ToiletRollBase.h"
#include "Gameplay/BaseToiletRoll/ToiletRollsController.h"
#include "Gameplay/GameController.h"
#include "Gameplay/Tutorial/BaseTutorial.h"
#include "Gameplay/Tutorial/Steps/StepTutorialWaitClick.h"
#include "UI/Windows/Win/WindowWin.h"
#include "UI/Windows/WindowsController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

#include <memory>
#include <ostream>

namespace App {

namespace {

constexpr float SettleAfterStart = 0.5f;   // the gameplay window fades in
constexpr float SettleAfterFinish = 1.0f;  // a finished roll is thrown off the table
constexpr float SettleAfterBackUp = 0.3f;  // a roll that backed up rolls back a little
constexpr int FramesForATapToArrive = 10;  // press and release are scripted over two frames

// Reads the number out of a level object's name: "Level 12" gives 12, and so does "Level 12 b",
// because stoi stops at the first character that is not a digit. A name without the prefix,
// without a number after it or with one too large for int gives 0.
int TemplateNumber(const std::string& name) {
    const std::string prefix = "Level ";
    if (name.rfind(prefix, 0) != 0) {
        return 0;
    }
    try {
        return std::stoi(name.substr(prefix.size()));
    } catch (const std::exception&) {
        return 0;
    }
}

// Frame and NextTapPoint test the result for nullptr before they go on to Play or ChooseRoll,
// which use it unchecked.
Gameplay::BaseToiletRoll::ToiletRollsController* RollsOf(Gameplay::GameController& controller) {
    return controller.GetObject().GetComponentInChildren<Gameplay::BaseToiletRoll::ToiletRollsController>();
}

// A little above the middle of the roll's body, where it shows from the camera.
Engine::Vec2 TapPointOf(Engine::Camera& camera, Gameplay::BaseToiletRoll::ToiletRollBase& roll) {
    // The aim is taken from the first child when the roll has one, else from the roll object
    // itself; the 0.25 is added in world space, before the projection.
    Engine::SceneObject& body =
        roll.GetObject().ChildCount() > 0 ? roll.GetObject().ChildAt(0) : roll.GetObject();
    const Engine::Vec3 screen =
        camera.WorldToScreenPoint(body.GetTransform().Position() + Engine::Vec3(0, 0.25f, 0));
    return {screen.x, screen.y};
}

}  // namespace

Gameplay::GameController* AutoPlayer::FindController(Engine::World& world) {
    Engine::Scene* scene = world.ActiveScene();
    if (scene == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < scene->RootCount(); ++i) {
        Engine::SceneObject& root = scene->RootAt(i);
        // A root waiting to be destroyed is still in the list; taking its controller would tie the
        // player to a level that is going away.
        if (root.IsDestroyPending()) {
            continue;
        }
        if (auto* controller = root.GetComponent<Gameplay::GameController>()) {
            return controller;
        }
    }
    return nullptr;
}

AutoPlayer& AutoPlayer::AddTo(Engine::World& world, int levels, std::ostream& out) {
    return world.AddModule(std::make_unique<AutoPlayer>(world, levels, out));
}

AutoPlayer::AutoPlayer(Engine::World& world, int levels, std::ostream& out)
    : _world(world), _levels(levels), _out(out) {
    _callback = _world.AddPhaseCallback(Engine::FramePhase::LateUpdate, [this] { Frame(); });
}

AutoPlayer::~AutoPlayer() {
    // The callback holds this object's address, so it must be gone before the object is.
    _world.RemoveCallback(_callback);
}

std::string AutoPlayer::Line(const LevelResult& r) {
    std::string line = "template " + std::to_string(r.Template) + ", level " + std::to_string(r.Shown) +
                       ", rolls " + std::to_string(r.Rolls) + ", coins " + std::to_string(r.Coins) +
                       ", frames " + std::to_string(r.Frames);
    if (r.TutorialSteps > 0) {
        line +=
            ", tutorial steps " + std::to_string(r.TutorialStepsDone) + "/" + std::to_string(r.TutorialSteps);
    }
    return line;
}

Gameplay::BaseToiletRoll::ToiletRollBase* AutoPlayer::StepTarget(Gameplay::GameController& controller) {
    const auto* tutorial = controller.GetObject().GetComponentInChildren<Gameplay::Tutorial::BaseTutorial>();
    const auto* step = tutorial != nullptr
                           ? dynamic_cast<const Gameplay::Tutorial::Steps::StepTutorialWaitClick*>(
                                 tutorial->CurrentStepTutorial())
                           : nullptr;
    Gameplay::BaseToiletRoll::ToiletRollBase* target =
        step != nullptr && step->IsWaiting() ? step->Target() : nullptr;
    if (target == nullptr || target->IsFinish() || target->IsRolling()) {
        return nullptr;
    }
    return target;
}

Gameplay::BaseToiletRoll::ToiletRollBase* AutoPlayer::ChooseRoll(Gameplay::GameController& controller,
                                                                 const std::set<const void*>& skip) {
    using Gameplay::BaseToiletRoll::ToiletRollBase;
    // The tutorial's target comes first and is not tested against skip, so it is chosen again even
    // after it backed up.
    ToiletRollBase* next = StepTarget(controller);
    if (next != nullptr) {
        return next;
    }
    for (const auto& ref : RollsOf(controller)->ToiletRolls()) {
        ToiletRollBase* roll = ref.Get();
        if (roll == nullptr || roll->IsFinish() || roll->IsRolling() || !roll->IsActiveClick() ||
            skip.contains(roll)) {
            continue;
        }
        // The strict comparison keeps the earlier roll of the list when two lie at the same
        // height: with heights 1, 3, 3 the second is chosen.
        if (next == nullptr ||
            roll->GetTransform().LocalPosition().y > next->GetTransform().LocalPosition().y) {
            next = roll;
        }
    }
    return next;
}

std::optional<Engine::Vec2> AutoPlayer::NextTapPoint(Engine::World& world) {
    Gameplay::GameController* controller = FindController(world);
    Engine::Camera* camera = Engine::Camera::Main(world);
    if (controller == nullptr || camera == nullptr || RollsOf(*controller) == nullptr) {
        return std::nullopt;
    }
    auto* roll = ChooseRoll(*controller, {});
    if (roll == nullptr) {
        return std::nullopt;
    }
    return TapPointOf(*camera, *roll);
}

// Setting _done makes each later Frame return at once, since the world may still be stepped before
// the quit request is acted on. Results already recorded stay readable, also after a failure.
void AutoPlayer::Finish(bool failed, const std::string& why) {
    _done = true;
    _failed = failed;
    if (failed) {
        Engine::Log::Error("Automated play stopped: {}", why);
    } else {
        Engine::Log::Info("Automated play: {}", why);
    }
    _world.GetApplication().RequestQuit();
}

void AutoPlayer::Frame() {
    if (_done) {
        return;
    }
    if (_levels <= 0) {
        Finish(false, "no levels to play");
        return;
    }
    Gameplay::GameController* controller = FindController(_world);
    if (controller == nullptr || RollsOf(*controller) == nullptr) {
        return;
    }
    const double now = _world.GetTime().TimeSinceStart();
    const auto frame = static_cast<std::int64_t>(_world.GetTime().FrameCount());
    // A different controller object means a new level. What is kept per level is reset here,
    // including _backedUp, whose bare addresses mean nothing in another level.
    if (controller != _controller.Get()) {
        _controller = controller;
        _current = {TemplateNumber(controller->GetObject().Name()),
                    controller->CurrentLevel(),
                    static_cast<int>(RollsOf(*controller)->ToiletRolls().size()),
                    0,
                    0,
                    0,
                    0};
        _levelStartFrame = frame;
        _levelStartTime = now;
        _waitUntil = now + SettleAfterStart;
        _tapped = nullptr;
        _finishedCount = 0;
        _backedUp.clear();
        _nextPressed = false;
    }
    // Tested before _nextPressed, so the limit also ends a run in which Next was pressed but no
    // new controller follows. The time counts from the frame that first saw this controller, not
    // from the first tap.
    if (now - _levelStartTime > LevelTimeLimit) {
        Finish(true, "level template " + std::to_string(_current.Template) + " was not won within " +
                         std::to_string(static_cast<int>(LevelTimeLimit)) + " s");
        return;
    }
    // The win window can still be open in the frames after the press; without this the level would
    // be recorded again and Next tapped again. A new controller clears the flag.
    if (_nextPressed) {
        return;
    }
    if (WinWindowOpen(*controller)) {
        _current.Coins = controller->CountCoinOnLevel();
        _current.Frames = frame - _levelStartFrame;
        if (const auto* tutorial =
                controller->GetObject().GetComponentInChildren<Gameplay::Tutorial::BaseTutorial>()) {
            _current.TutorialSteps = tutorial->StepCount();
            _current.TutorialStepsDone = tutorial->CurrentStep();
        }
        _results.push_back(_current);
        _out << Line(_current) << std::endl;
        if (static_cast<int>(_results.size()) >= _levels) {
            Finish(false, std::to_string(_levels) + " levels won");
        } else {
            PressNext(*controller);
        }
        return;
    }
    Play(*controller);
}

bool AutoPlayer::WinWindowOpen(Gameplay::GameController& controller) const {
    auto* windows = controller.Canvas().GetComponent<UI::Windows::WindowsController>();
    auto* win =
        windows != nullptr ? dynamic_cast<UI::Windows::Win::WindowWin*>(windows->CurrentWindow()) : nullptr;
    if (win == nullptr) {
        return false;
    }
    // Open when its look has arrived: full size and, if it fades, fully visible.
    const auto* group = win->GetObject().GetComponent<Engine::CanvasGroup>();
    return win->GetTransform().LocalScale().x >= 0.999f && (group == nullptr || group->Alpha() >= 0.999f);
}

void AutoPlayer::PressNext(Gameplay::GameController& controller) {
    auto* win = controller.Canvas().GetComponentInChildren<UI::Windows::Win::WindowWin>();
    Engine::Button* next = win != nullptr ? win->NextButton() : nullptr;
    auto* rect = next != nullptr ? next->GetObject().GetComponent<Engine::UiRect>() : nullptr;
    if (rect == nullptr) {
        Finish(true, "the win window has no Next button to press");
        return;
    }
    const Engine::Rect r = rect->ScreenRect();
    // The tap goes to the middle of the button: a rect at X 100 with Width 200 is hit at 200. It
    // is scripted for the next frame, as the current one is already in its LateUpdate phase.
    Engine::Input::Of(_world).ScriptTap(_world.GetTime().FrameCount() + 1,
                                        {r.X + r.Width * 0.5f, r.Y + r.Height * 0.5f});
    _nextPressed = true;
}

// Each call gets no further than one of these stages: sit out a pause, follow the last tap, or
// make the next one.
void AutoPlayer::Play(Gameplay::GameController& controller) {
    using Gameplay::BaseToiletRoll::ToiletRollBase;
    const double now = _world.GetTime().TimeSinceStart();
    const auto& rolls = RollsOf(controller)->ToiletRolls();
    int finished = 0;
    for (const auto& roll : rolls) {
        finished += roll && roll->IsFinish() ? 1 : 0;
    }
    // Tested before the pause is, so a roll that finishes during a pause starts a new one of its
    // own.
    if (finished > _finishedCount) {
        // Progress: whatever backed up before may be free now.
        _finishedCount = finished;
        _backedUp.clear();
        _tapped = nullptr;
        _waitUntil = now + SettleAfterFinish;
    }
    if (now < _waitUntil) {
        return;
    }
    if (ToiletRollBase* tapped = _tapped.Get()) {
        if (tapped->IsRolling()) {
            _tapFrames = -1;  // it went
            return;
        }
        // Counts the frames in which the tapped roll still rests: from 0, nine of them return here
        // and the tenth puts the roll aside. Once it has rolled the count is -1, and the first
        // frame at rest puts it aside without this wait.
        if (_tapFrames >= 0 && ++_tapFrames < FramesForATapToArrive) {
            return;
        }
        // It rolled and came back (a higher roll was in its way), or the tap never reached it.
        _backedUp.insert(tapped);
        _tapped = nullptr;
        _waitUntil = now + SettleAfterBackUp;
        return;
    }
    ToiletRollBase* next = ChooseRoll(controller, _backedUp);
    if (next == nullptr && !_backedUp.empty()) {
        _backedUp.clear();  // every resting roll backed up once: try them all again
        next = ChooseRoll(controller, _backedUp);
    }
    Engine::Camera* camera = Engine::Camera::Main(_world);
    if (next == nullptr || camera == nullptr) {
        return;
    }
    const Engine::Vec2 screen = TapPointOf(*camera, *next);
    Engine::Input::Of(_world).ScriptTap(_world.GetTime().FrameCount() + 1, screen);
    _tapped = next;
    _tapFrames = 0;
}

}  // namespace App
