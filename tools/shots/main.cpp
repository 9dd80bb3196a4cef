// unroll_shots [--out DIR] [--content DIR] [--only NAME-PREFIX]
// Draws the game offscreen in the moments worth looking at and writes one PNG each into DIR
// (default: shots):
//   rest.png               level 13 ("crossing paths") as the player first sees it
//   unroll.png             level 3 with both rolls unrolling
//   backup.png             level 4: the lower roll of the stack tapped, backing up under the one on top
//   backup-late.png        the same a moment later: the roll bouncing back, the one on top rocking
//   backup-gate.png        level 5: a roll stopped by the gate on the block beside its path
//   throw.png              level 3: a finished roll in the air, its paper left on the table
//   strip.png              level 3 three seconds after that: the paper where it lay, the roll gone
//   win.png                level 5 won by the automated player: the win window with the coins flying
//   tutorial-1.png         level 1, the tutorial's one step: the pointer over the roll, "Tap the roll"
//   tutorial-2-top.png     level 2, step 1: the pointer over the top roll of the stack
//   tutorial-2-bottom.png  level 2, step 2: the top roll gone, the pointer over the bottom one
//   stickman-wait.png, -grab.png, -turn.png, -walk.png, -cheer.png, -happy.png
//               level 6: the stick figure waiting for its roll, its hands closing on it, turning
//               round with it as the cabin opens, walking it in, cheering as the door swings shut,
//               and the cabin shut and happy

#include "Gameplay/BaseToiletRoll/ToiletRollBase.h"
#include "Gameplay/BaseToiletRoll/ToiletRollsController.h"
#include "Gameplay/BaseToiletRoll/WithStickman/Stickman.h"
#include "Gameplay/BaseToiletRoll/WithStickman/ToiletRollStickman.h"
#include "Gameplay/GameController.h"
#include "Gameplay/Tutorial/BaseTutorial.h"
#include "Gameplay/Tutorial/Steps/BaseStepTutorial.h"
#include "Gameplay/Tutorial/TutorialPointer.h"
#include "app/AutoPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DesktopHaptics.h"
#include "tools/shots/ShotSession.h"

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Gameplay::BaseToiletRoll::ToiletRollBase;
using Tools::Shots::ShotSession;

std::vector<ToiletRollBase*> Rolls(ShotSession& session) {
    auto* controller = session.Controller()
                           .GetObject()
                           .GetComponentInChildren<Gameplay::BaseToiletRoll::ToiletRollsController>();
    std::vector<ToiletRollBase*> out;
    for (const auto& ref : controller->ToiletRolls()) {
        if (ref) {
            out.push_back(ref.Get());
        }
    }
    return out;
}

// The middle of the roll's body, where the clip carries it.
Engine::Vec3 BodyOf(ToiletRollBase& roll) {
    Engine::SceneObject& o = roll.GetObject();
    return (o.ChildCount() > 0 ? o.ChildAt(0) : o).GetTransform().Position();
}

void Rest(const std::filesystem::path& content, const std::filesystem::path& file) {
    ShotSession session(content, 13);
    session.Capture(file);
}

void Unroll(const std::filesystem::path& content, const std::filesystem::path& file) {
    ShotSession session(content, 3);
    for (ToiletRollBase* roll : Rolls(session)) {
        session.TapWorldPoint(BodyOf(*roll) + Engine::Vec3(0, 0.25f, 0));
        session.StepFrames(3);
    }
    session.StepSeconds(1.0f);
    session.Capture(file);
}

void BackUpAfter(const std::filesystem::path& content, const std::filesystem::path& file, int frames) {
    ShotSession session(content, 4);
    auto rolls = Rolls(session);
    auto lower = std::min_element(rolls.begin(), rolls.end(), [](ToiletRollBase* a, ToiletRollBase* b) {
        return a->GetTransform().LocalPosition().y < b->GetTransform().LocalPosition().y;
    });
    // The front of its body, below the roll on top as the camera sees it.
    session.TapWorldPoint(BodyOf(**lower) + Engine::Vec3(0, -0.15f, -0.4f));
    auto* haptics = session.World().FindModule<Engine::DesktopHaptics>();
    session.StepUntil([&] { return haptics != nullptr && !haptics->Played().empty(); }, 3.0f,
                      "the lower roll to back up");
    session.StepFrames(frames);
    session.Capture(file);
}

void BackUp(const std::filesystem::path& content, const std::filesystem::path& file) {
    BackUpAfter(content, file, 2);  // thrown back, the view shaking
}

void BackUpLate(const std::filesystem::path& content, const std::filesystem::path& file) {
    BackUpAfter(content, file, 9);
}

void BackUpGate(const std::filesystem::path& content, const std::filesystem::path& file) {
    ShotSession session(content, 5);
    ToiletRollBase* guarded = Rolls(session).at(0);  // its path runs past the block
    session.TapWorldPoint(BodyOf(*guarded) + Engine::Vec3(0, 0.25f, 0));
    auto* haptics = session.World().FindModule<Engine::DesktopHaptics>();
    session.StepUntil([&] { return haptics != nullptr && !haptics->Played().empty(); }, 5.0f,
                      "the roll to back up at the gate");
    session.StepFrames(3);
    session.Capture(file);
}

// Level 3's roll beside the stack sent all the way, then seconds after it finished.
void ThrowAfter(const std::filesystem::path& content, const std::filesystem::path& file, float seconds) {
    ShotSession session(content, 3);
    ToiletRollBase* roll = Rolls(session).at(2);
    session.TapWorldPoint(BodyOf(*roll) + Engine::Vec3(0, 0.25f, 0));
    session.StepUntil([&] { return roll->IsFinish(); }, 6.0f, "the roll to finish");
    session.StepSeconds(seconds);
    session.Capture(file);
}

void Throw(const std::filesystem::path& content, const std::filesystem::path& file) {
    ThrowAfter(content, file, 0.3f);
}

void Strip(const std::filesystem::path& content, const std::filesystem::path& file) {
    ThrowAfter(content, file, 3.0f);
}

void Win(const std::filesystem::path& content, const std::filesystem::path& file) {
    ShotSession session(content, 5);
    std::ostringstream lines;
    auto& player = App::AutoPlayer::AddTo(session.World(), 1, lines);
    session.StepUntil([&] { return player.Done(); }, App::AutoPlayer::LevelTimeLimit, "the level to be won");
    if (player.Failed()) {
        throw std::runtime_error("the automated player did not win level 5");
    }
    session.StepSeconds(0.6f);  // the count-up has begun and coins are in the air
    session.Capture(file);
}

// The first stickman level, its figure's roll sent off by a tap.
constexpr int StickmanLevel = 6;

Gameplay::BaseToiletRoll::WithStickman::Stickman& FigureOf(ShotSession& session) {
    auto* figure = session.Controller()
                       .GetObject()
                       .GetComponentInChildren<Gameplay::BaseToiletRoll::WithStickman::Stickman>();
    if (figure == nullptr) {
        throw std::runtime_error("level " + std::to_string(StickmanLevel) + " has no stick figure");
    }
    return *figure;
}

void SendTheStickmanRoll(ShotSession& session) {
    for (ToiletRollBase* roll : Rolls(session)) {
        if (dynamic_cast<Gameplay::BaseToiletRoll::WithStickman::ToiletRollStickman*>(roll) != nullptr) {
            session.TapWorldPoint(BodyOf(*roll) + Engine::Vec3(0, 0.25f, 0));
            return;
        }
    }
    throw std::runtime_error("level " + std::to_string(StickmanLevel) + " has no stickman roll");
}

// Seconds after the hand closed on the roll: 0 the grab, 0.45 mid-turn, 1.5 mid-walk.
void StickmanAfterGrab(const std::filesystem::path& content, const std::filesystem::path& file,
                       float seconds) {
    ShotSession session(content, StickmanLevel);
    auto& figure = FigureOf(session);
    SendTheStickmanRoll(session);
    session.StepUntil([&] { return figure.IsGrab(); }, 10.0f, "the stick figure to grab its roll");
    session.StepSeconds(seconds);
    session.Capture(file);
}

void StickmanWait(const std::filesystem::path& content, const std::filesystem::path& file) {
    ShotSession session(content, StickmanLevel);
    auto& figure = FigureOf(session);
    SendTheStickmanRoll(session);
    // The roll a moment before it reaches the figure's hands.
    session.StepUntil([&] { return figure.IsCollide(); }, 10.0f, "the stickman roll to reach its figure");
    session.Capture(file);
}

void StickmanGrab(const std::filesystem::path& content, const std::filesystem::path& file) {
    StickmanAfterGrab(content, file, 0.0f);
}

void StickmanTurn(const std::filesystem::path& content, const std::filesystem::path& file) {
    StickmanAfterGrab(content, file, 0.45f);
}

void StickmanWalk(const std::filesystem::path& content, const std::filesystem::path& file) {
    StickmanAfterGrab(content, file, 1.5f);
}

// Seconds after the figure reached its cabin.
void StickmanAfterArrival(const std::filesystem::path& content, const std::filesystem::path& file,
                          float seconds) {
    ShotSession session(content, StickmanLevel);
    auto& figure = FigureOf(session);
    SendTheStickmanRoll(session);
    session.StepUntil([&] { return figure.HasArrived(); }, 10.0f, "the stick figure to reach its cabin");
    session.StepSeconds(seconds);
    session.Capture(file);
}

// Turned to the door, the roll held high, as the door swings shut.
void StickmanCheer(const std::filesystem::path& content, const std::filesystem::path& file) {
    StickmanAfterArrival(content, file, 0.5f);
}

// The door shut, the cabin wobbling, a heart on its way up.
void StickmanHappy(const std::filesystem::path& content, const std::filesystem::path& file) {
    StickmanAfterArrival(content, file, 1.3f);
}

Gameplay::Tutorial::BaseTutorial& TutorialOf(ShotSession& session) {
    auto* tutorial =
        session.Controller().GetObject().GetComponentInChildren<Gameplay::Tutorial::BaseTutorial>();
    if (tutorial == nullptr) {
        throw std::runtime_error("the level has no tutorial");
    }
    return *tutorial;
}

// Steps until the running step's pointer has popped in and bobbed once, so the picture shows it
// as a player sees it most of the time.
void WaitForPointer(ShotSession& session, Gameplay::Tutorial::BaseTutorial& tutorial) {
    auto* step = tutorial.CurrentStepTutorial();
    auto* guidance = step != nullptr ? step->ParentStep() : nullptr;
    auto* pointer = guidance != nullptr
                        ? guidance->GetComponentInChildren<Gameplay::Tutorial::TutorialPointer>()
                        : nullptr;
    if (pointer == nullptr) {
        throw std::runtime_error("the tutorial's step " + std::to_string(tutorial.CurrentStep() + 1) +
                                 " shows no pointer");
    }
    session.StepUntil([&] { return pointer->ShownFor() > 2.0f; }, 5.0f, "the pointer to show");
}

void TutorialOne(const std::filesystem::path& content, const std::filesystem::path& file) {
    ShotSession session(content, 1);
    WaitForPointer(session, TutorialOf(session));
    session.Capture(file);
}

void TutorialTwoTop(const std::filesystem::path& content, const std::filesystem::path& file) {
    ShotSession session(content, 2);
    WaitForPointer(session, TutorialOf(session));
    session.Capture(file);
}

void TutorialTwoBottom(const std::filesystem::path& content, const std::filesystem::path& file) {
    ShotSession session(content, 2);
    auto& tutorial = TutorialOf(session);
    WaitForPointer(session, tutorial);
    auto rolls = Rolls(session);
    auto top = std::max_element(rolls.begin(), rolls.end(), [](ToiletRollBase* a, ToiletRollBase* b) {
        return a->GetTransform().LocalPosition().y < b->GetTransform().LocalPosition().y;
    });
    session.TapWorldPoint(BodyOf(**top) + Engine::Vec3(0, 0.25f, 0));
    session.StepUntil([&] { return tutorial.CurrentStep() == 1; }, 1.0f,
                      "the tap on the top roll to finish step 1");
    WaitForPointer(session, tutorial);
    session.Capture(file);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = "shots";
    std::filesystem::path content = UNROLL_CONTENT_DIR;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--out" || arg == "--content") && i + 1 < argc) {
            (arg == "--out" ? out : content) = argv[++i];
        } else if (arg == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else {
            std::cerr
                << "usage: unroll_shots [--out <dir>] [--content <content dir>] [--only <name prefix>]\n";
            return 2;
        }
    }
    Engine::Log::SetLevel(Engine::LogLevel::Warn);
    std::filesystem::create_directories(out);
    const std::vector<
        std::pair<const char*, void (*)(const std::filesystem::path&, const std::filesystem::path&)>>
        shots = {{"rest", Rest},
                 {"unroll", Unroll},
                 {"backup", BackUp},
                 {"backup-late", BackUpLate},
                 {"backup-gate", BackUpGate},
                 {"throw", Throw},
                 {"strip", Strip},
                 {"win", Win},
                 {"tutorial-1", TutorialOne},
                 {"tutorial-2-top", TutorialTwoTop},
                 {"tutorial-2-bottom", TutorialTwoBottom},
                 {"stickman-wait", StickmanWait},
                 {"stickman-grab", StickmanGrab},
                 {"stickman-turn", StickmanTurn},
                 {"stickman-walk", StickmanWalk},
                 {"stickman-cheer", StickmanCheer},
                 {"stickman-happy", StickmanHappy}};
    int failed = 0;
    for (const auto& [name, shoot] : shots) {
        if (std::string(name).rfind(only, 0) != 0) {
            continue;
        }
        const auto file = out / (std::string(name) + ".png");
        try {
            shoot(content, file);
            std::cout << "wrote " << file.string() << "\n";
        } catch (const std::exception& e) {
            std::cerr << "unroll_shots: " << name << ": " << e.what() << "\n";
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
