// unroll_shots [--out DIR] [--content DIR] [--only NAME-PREFIX] [--contact-sheet FILE.png]
// With --contact-sheet, also draws every level at rest and puts those and the pictures below on
// one sheet, a quarter of their size each: the whole game in one image.
// Draws the game offscreen in the moments worth looking at and writes one PNG each into DIR
// (default: shots); with --only, the shots whose names start with the prefix:
//   splash.png             the splash as the game starts: its title and label, the level not yet shown
//   rest.png               level 13 ("crossing paths") once its opening camera move has come to rest
//   opening-1..3.png       level 11's opening move: the close, low view, half-way up, the game view
//   level-11-<shape>[-insets].png  only when asked for (--only level-11): level 11 at rest on a
//                          phone of 9:16, 9:19.5 and 9:21 and in a 16:9 window, each also with a
//                          notch and a home indicator (safe-area insets)
//   unroll.png             level 3 with both rolls unrolling
//   backup.png             level 4: the lower roll of the stack tapped, backing up under the one on top
//   backup-late.png        the same a moment later: the roll bouncing back, the one on top rocking
//   backup-gate.png        level 5: a roll stopped by the gate on the block beside its path
//   throw.png              level 3: a finished roll in the air, its paper left on the table
//   coin-fly.png           the same roll's coin 0.6 s after the finish, flying to the coin total
//   coin-land.png          0.9 s after the finish: the coin landed, the total one up, the pill swelling
//   strip.png              level 3 three seconds after that: the paper where it lay, the roll gone
//   win.png                level 5 won by the automated player: the win window with the coins flying
//   win-burst-1..3.png     level 5's win window opening with its confetti: 0.15, 0.5 and 1.1 s in
//   tutorial-1.png         level 1, the tutorial's one step: the pointer over the roll, "Tap the roll"
//   tutorial-2-top.png     level 2, step 1: the pointer over the top roll of the stack
//   tutorial-2-bottom.png  level 2, step 2: the top roll gone, the pointer over the bottom one
//   stickman-wait.png, -grab.png, -turn.png, -walk.png, -cheer.png, -happy.png
//               level 6: the stick figure waiting for its roll, its hands closing on it, turning
//               round with it as the cabin opens, walking it in, cheering as the door swings shut,
//               and the cabin shut and happy

#include "ConfettiComplexController.h"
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
#include "engine/fx/ParticleEffect.h"
#include "engine/platform/DesktopHaptics.h"
#include "engine/render/Image.h"
#include "tools/shots/ContactSheet.h"
#include "tools/shots/ShotSession.h"

#include <algorithm>
#include <filesystem>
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

void Splash(const std::filesystem::path& content, const std::filesystem::path& file) {
    ShotSession session(content, 1, ShotSession::Screen{}, ShotSession::Until::FirstFrame);
    session.StepFrames(3);
    session.Capture(file);
}

void Rest(const std::filesystem::path& content, const std::filesystem::path& file) {
    ShotSession session(content, 13);
    session.WaitForGameView();
    session.Capture(file);
}

// "opening.png" stands for opening-1.png, opening-2.png and opening-3.png.
std::filesystem::path Numbered(const std::filesystem::path& file, int n) {
    std::filesystem::path out = file;
    out.replace_filename(file.stem().string() + "-" + std::to_string(n) + file.extension().string());
    return out;
}

void Opening(const std::filesystem::path& content, const std::filesystem::path& file) {
    ShotSession session(content, 11);  // the curtain has just lifted: the opening view
    session.Capture(Numbered(file, 1));
    session.StepSeconds(0.55f);
    session.Capture(Numbered(file, 2));
    session.WaitForGameView();
    session.Capture(Numbered(file, 3));
}

// Level 11 on the screens a player may have, with and without a notch (132 pixels at the top of
// a 1080-wide phone, 51 of home indicator) or, in the landscape window, camera cut-outs at the sides.
void Aspects(const std::filesystem::path& content, const std::filesystem::path& file) {
    struct Shape {
        const char* Name;
        int Width, Height;
        App::SafeAreaInsets Insets;
    } shapes[] = {{"9x16", 540, 960, {0, 66, 0, 26}},
                  {"9x19.5", 540, 1170, {0, 66, 0, 26}},
                  {"9x21", 540, 1260, {0, 66, 0, 26}},
                  {"16x9", 960, 540, {66, 0, 66, 16}}};
    for (const Shape& shape : shapes) {
        for (bool insets : {false, true}) {
            ShotSession::Screen screen{shape.Width, shape.Height, std::nullopt};
            if (insets) {
                screen.Insets = shape.Insets;
            }
            ShotSession session(content, 11, screen);
            session.WaitForGameView();
            std::filesystem::path out = file;
            out.replace_filename(std::string("level-11-") + shape.Name + (insets ? "-insets" : "") + ".png");
            session.Capture(out);
        }
    }
}

void Unroll(const std::filesystem::path& content, const std::filesystem::path& file) {
    ShotSession session(content, 3);
    session.WaitForGameView();
    for (ToiletRollBase* roll : Rolls(session)) {
        session.TapWorldPoint(BodyOf(*roll) + Engine::Vec3(0, 0.25f, 0));
        session.StepFrames(3);
    }
    session.StepSeconds(1.0f);
    session.Capture(file);
}

void BackUpAfter(const std::filesystem::path& content, const std::filesystem::path& file, int frames) {
    ShotSession session(content, 4);
    session.WaitForGameView();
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
    session.WaitForGameView();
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
    session.WaitForGameView();
    ToiletRollBase* roll = Rolls(session).at(2);
    session.TapWorldPoint(BodyOf(*roll) + Engine::Vec3(0, 0.25f, 0));
    session.StepUntil([&] { return roll->IsFinish(); }, 6.0f, "the roll to finish");
    session.StepSeconds(seconds);
    session.Capture(file);
}

void Throw(const std::filesystem::path& content, const std::filesystem::path& file) {
    ThrowAfter(content, file, 0.3f);
}

void CoinFly(const std::filesystem::path& content, const std::filesystem::path& file) {
    ThrowAfter(content, file, 0.6f);
}

void CoinLand(const std::filesystem::path& content, const std::filesystem::path& file) {
    ThrowAfter(content, file, 0.9f);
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

void WinBurst(const std::filesystem::path& content, const std::filesystem::path& file) {
    ShotSession session(content, 5);
    std::ostringstream lines;
    App::AutoPlayer::AddTo(session.World(), 1, lines);
    auto* confetti = session.Controller().GetObject().GetComponentInChildren<ConfettiComplexController>();
    if (confetti == nullptr) {
        throw std::runtime_error("level 5 has no confetti for its win window");
    }
    Engine::ParticleEffect* shower =
        confetti->GetObject().ChildCount() > 0
            ? confetti->GetObject().ChildAt(0).GetComponent<Engine::ParticleEffect>()
            : nullptr;
    if (shower == nullptr) {
        throw std::runtime_error("the win window's confetti has no effects");
    }
    session.StepUntil([&] { return shower->IsPlaying(); }, App::AutoPlayer::LevelTimeLimit,
                      "the win window's confetti");
    session.StepSeconds(0.15f);
    session.Capture(Numbered(file, 1));
    session.StepSeconds(0.35f);
    session.Capture(Numbered(file, 2));
    session.StepSeconds(0.6f);
    session.Capture(Numbered(file, 3));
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
    session.WaitForGameView();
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

// Every level's template in content, counted up from 1 until one is missing.
int CountLevels(const std::filesystem::path& content) {
    int count = 0;
    while (std::filesystem::exists(content / "Levels" /
                                   ("Level " + std::to_string(count + 1) + ".prefab.json"))) {
        ++count;
    }
    return count;
}

// Every level at rest, then the moments already drawn into out, on one sheet.
int WriteContactSheet(const std::filesystem::path& content, const std::filesystem::path& out,
                      const std::vector<std::string>& moments, const std::filesystem::path& file) {
    Tools::Shots::ContactSheet sheet(10, 4);
    int failed = 0;
    auto add = [&](const std::filesystem::path& picture) {
        Engine::Image image;
        std::string error;
        if (!Engine::ReadImage(picture, image, error)) {
            std::cerr << "unroll_shots: " << error << "\n";
            ++failed;
            return;
        }
        sheet.Add(image);
    };
    const int levels = CountLevels(content);
    for (int level = 1; level <= levels; ++level) {
        const auto picture = out / ("level-" + std::to_string(level) + ".png");
        try {
            ShotSession session(content, level);
            session.WaitForGameView();
            session.Capture(picture);
            add(picture);
        } catch (const std::exception& e) {
            std::cerr << "unroll_shots: level " << level << ": " << e.what() << "\n";
            ++failed;
        }
    }
    for (const std::string& moment : moments) {
        add(out / (moment + ".png"));
    }
    std::string error;
    if (!Engine::WritePng(sheet.Compose(), file, error)) {
        std::cerr << "unroll_shots: " << error << "\n";
        return failed + 1;
    }
    std::cout << "wrote " << file.string() << " (" << levels << " levels, " << moments.size()
              << " moments)\n";
    return failed;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = "shots";
    std::filesystem::path content = UNROLL_CONTENT_DIR;
    std::string only;
    std::filesystem::path contactSheet;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--out" || arg == "--content") && i + 1 < argc) {
            (arg == "--out" ? out : content) = argv[++i];
        } else if (arg == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else if (arg == "--contact-sheet" && i + 1 < argc) {
            contactSheet = argv[++i];
        } else {
            std::cerr << "usage: unroll_shots [--out <dir>] [--content <content dir>] [--only <name prefix>] "
                         "[--contact-sheet <file.png>]\n";
            return 2;
        }
    }
    Engine::Log::SetLevel(Engine::LogLevel::Warn);
    std::filesystem::create_directories(out);
    struct Shot {
        const char* Name;
        void (*Shoot)(const std::filesystem::path&, const std::filesystem::path&);
        bool OnlyWhenAsked = false;  // eight runs of the game: too long for every test run
    };
    const std::vector<Shot> shots = {{"splash", Splash},
                                     {"rest", Rest},
                                     {"opening", Opening},
                                     {"level-11", Aspects, true},
                                     {"unroll", Unroll},
                                     {"backup", BackUp},
                                     {"backup-late", BackUpLate},
                                     {"backup-gate", BackUpGate},
                                     {"throw", Throw},
                                     {"coin-fly", CoinFly},
                                     {"coin-land", CoinLand},
                                     {"strip", Strip},
                                     {"win", Win},
                                     {"win-burst", WinBurst},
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
    std::vector<std::string> drawn;
    for (const auto& [name, shoot, onlyWhenAsked] : shots) {
        if (std::string(name).rfind(only, 0) != 0 || (onlyWhenAsked && only.empty())) {
            continue;
        }
        const auto file = out / (std::string(name) + ".png");
        try {
            shoot(content, file);  // each picture says where it was written
            if (std::filesystem::exists(file)) {
                drawn.emplace_back(name);  // a moment of several pictures stays off the sheet
            }
        } catch (const std::exception& e) {
            std::cerr << "unroll_shots: " << name << ": " << e.what() << "\n";
            ++failed;
        }
    }
    if (!contactSheet.empty()) {
        failed += WriteContactSheet(content, out, drawn, contactSheet);
    }
    return failed == 0 ? 0 : 1;
}
