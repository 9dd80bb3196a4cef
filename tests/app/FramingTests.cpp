// The real game on the screens a player may have: once the opening move has risen to the game
// view, the whole table and everything the level is played with (every roll from its resting
// place to the end of its run, the stick figures' cabins) is on screen, clear of the HUD, and the
// HUD is clear of the insets; taps reach the rolls while the camera is still moving; the point the
// automated player names for its next tap is on a roll that takes it.

#include "Gameplay/BaseToiletRoll/ToiletRollBase.h"
#include "Gameplay/BaseToiletRoll/ToiletRollsController.h"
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
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Game {
    Testing::TestWorld Tw;
    Engine::AssetSystem* Assets = nullptr;

    // A level (11 unless told) on a screen of width x height pixels with the given safe area
    // (none: all of it).
    Game(int width, int height, Engine::Rect safeArea, int level = 11) {
        Engine::Screen& screen = Engine::Screen::Of(Tw.World());
        screen.SetSize(width, height);
        if (safeArea.Width > 0.0f) {
            screen.SetSafeArea(safeArea);
        }
        std::filesystem::create_directories(Tw.TempDir() / "Data");
        std::ofstream(Tw.TempDir() / "Data" / "SaveData.json")
            << R"({"DataLevels":{"CurrentLevel":)" << level << R"(,"CountFinishLevel":)" << level - 1
            << R"(},"CountCoin":0})";
        Tw->GetApplication().SetContentPath(Testing::ContentDir());
        Tw->GetApplication().SetPersistentDataPath(Tw.TempDir());
        Assets = &Engine::AssetSystem::AddTo(Tw.World());
        App::GameSetup::RegisterTypes(Tw.World(), *Assets);
        App::GameSetup::InstallServices(Tw.World());
        Assets->LoadScene(App::GameSetup::FirstScene(Tw.World()));
        EXPECT_TRUE(StepUntil([&] { return App::AutoPlayer::FindController(Tw.World()) != nullptr; }))
            << "level " << level << " was never built";
    }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Assets->WaitForWorker();
            Tw.Step();
        }
        return done();
    }
    bool AtGameView() {
        Engine::CameraBrain& brain = Engine::CameraBrain::Of(Tw.World());
        return brain.LiveCamera() != nullptr && brain.LiveCamera()->GetObject().Name() == "Game View" &&
               !brain.IsBlending();
    }
    Engine::Camera& Eye() { return *Engine::Camera::Main(Tw.World()); }
    Engine::SceneObject& Level() { return App::AutoPlayer::FindController(Tw.World())->GetObject(); }
    std::vector<Gameplay::BaseToiletRoll::ToiletRollBase*> Rolls() {
        std::vector<Gameplay::BaseToiletRoll::ToiletRollBase*> out;
        for (const auto& ref : Level()
                                   .GetComponentInChildren<Gameplay::BaseToiletRoll::ToiletRollsController>()
                                   ->ToiletRolls()) {
            out.push_back(ref.Get());
        }
        return out;
    }
    // The lowest edge of the play screen's buttons and label, in pixels from the bottom.
    float HudBottom() {
        float bottom = 1e9f;
        bool inPlayScreen = false;
        std::function<void(Engine::SceneObject&)> walk = [&](Engine::SceneObject& o) {
            const bool enters = o.Name() == "Gameplay Window";
            inPlayScreen = inPlayScreen || enters;
            if (inPlayScreen && (o.Name() == "Level Pill" || o.Name() == "Coin Pill" ||
                                 o.GetComponent<Engine::Button>() != nullptr)) {
                if (const auto* rect = o.GetComponent<Engine::UiRect>();
                    rect != nullptr && o.ActiveInHierarchy()) {
                    bottom = std::min(bottom, rect->ScreenRect().Y);
                }
            }
            for (std::size_t i = 0; i < o.ChildCount(); ++i) {
                walk(o.ChildAt(i));
            }
            inPlayScreen = inPlayScreen && !enters;
        };
        walk(Level());
        EXPECT_LT(bottom, 1e9f) << "the play screen has its label and buttons";
        return bottom;
    }
};

struct Shape {
    const char* Name;
    int Width, Height;
    Engine::Rect SafeArea;  // zero width: the whole screen
};

// A compact level played on one side of the table, and the level of the stick figures and their
// cabins that reaches the far end of it.
constexpr int FramedLevels[] = {3, 11};

// Screen bounds of what is seen: left, right, bottom, top in pixels.
struct Seen {
    float Left = 1e9f, Right = -1e9f, Bottom = 1e9f, Top = -1e9f;
    bool BehindTheEye = false;
    void Add(const Engine::Camera& eye, Engine::Vec3 world) {
        const Engine::Vec3 p = eye.WorldToScreenPoint(world);
        BehindTheEye = BehindTheEye || p.z <= 0.0f;
        Left = std::min(Left, p.x), Right = std::max(Right, p.x);
        Bottom = std::min(Bottom, p.y), Top = std::max(Top, p.y);
    }
};

class Framing : public testing::TestWithParam<Shape> {};

// The table is in view once the game view is reached; then the level is played through by the
// automated player while the test watches every roll until it flies off (or is carried off) and the cabins:
// nothing of it leaves the safe area or slides under the HUD, on any screen shape.
TEST_P(Framing, TheTableAndEverythingPlayedAreInViewBelowTheHudAndTheHudIsInsideTheSafeArea) {
    const Shape& s = GetParam();
    for (int level : FramedLevels) {
        SCOPED_TRACE("level " + std::to_string(level));
        Game game(s.Width, s.Height, s.SafeArea, level);
        ASSERT_TRUE(game.StepUntil([&] { return game.AtGameView(); }))
            << "the opening move never came to rest";
        const auto w = static_cast<float>(s.Width);
        const auto h = static_cast<float>(s.Height);
        const Engine::Rect safe = s.SafeArea.Width > 0.0f ? s.SafeArea : Engine::Rect{0.0f, 0.0f, w, h};
        const float hud = game.HudBottom();
        EXPECT_LE(hud, safe.Y + safe.Height) << "the buttons and the label are below the notch";

        // The whole table top, its edges included, is on screen below the HUD.
        Seen table;
        for (float x : {-4.5f, 4.5f}) {
            for (float y : {-0.5f, 0.0f}) {
                for (float z : {-6.5f, 6.5f}) {
                    table.Add(game.Eye(), {x, y, z});
                }
            }
        }
        EXPECT_FALSE(table.BehindTheEye);
        EXPECT_GE(table.Left, safe.X);
        EXPECT_LE(table.Right, safe.X + safe.Width);
        EXPECT_GE(table.Bottom, safe.Y) << "above the home indicator";
        EXPECT_LE(table.Top, hud) << "the far edge of the table is not under the HUD";
        // Not lost in the middle either: the table spans most of the narrower direction of the free
        // part of the screen.
        EXPECT_GT(
            std::max((table.Right - table.Left) / safe.Width, (table.Top - table.Bottom) / (hud - safe.Y)),
            0.65f);

        Seen seen;
        std::vector<Engine::Transform*> cabins;
        std::function<void(Engine::SceneObject&)> findCabins = [&](Engine::SceneObject& o) {
            if (o.Name() == "Cabin") {
                cabins.push_back(&o.GetTransform());
            }
            for (std::size_t i = 0; i < o.ChildCount(); ++i) {
                findCabins(o.ChildAt(i));
            }
        };
        findCabins(game.Level());
        for (Engine::Transform* cabin : cabins) {
            // Its walls and roof about its origin, the body a little behind it.
            for (float x : {-0.85f, 0.85f}) {
                for (float y : {0.0f, 2.85f}) {
                    for (float z : {-1.15f, 0.45f}) {
                        seen.Add(game.Eye(), cabin->TransformPoint({x, y, z}));
                    }
                }
            }
        }
        const auto rolls = game.Rolls();
        std::ostringstream lines;
        auto& player = App::AutoPlayer::AddTo(game.Tw.World(), 1, lines);
        // A fresh roll's radius or half its width, whichever is more: its paper is a unit tube
        // scaled to the roll's diameter and width.
        float reach = 0.0f;
        for (auto* roll : rolls) {
            const Engine::SceneObject& paper = roll->GetObject().ChildAt(0).ChildAt(0);
            ASSERT_EQ(paper.Name(), "Paper");
            const Engine::Vec3 size = paper.GetTransform().LocalScale();
            reach = std::max(reach, 0.5f * std::max(size.x, size.y));
        }
        for (int frame = 0; frame < 60 * 120 && !player.Done(); ++frame) {
            for (auto* roll : rolls) {
                if (roll != nullptr && !roll->IsFinish()) {
                    const Engine::Vec3 body = roll->GetObject().ChildAt(0).GetTransform().Position();
                    for (const Engine::Vec3 d :
                         {Engine::Vec3(reach, 0, 0), Engine::Vec3(0, reach, 0), Engine::Vec3(0, 0, reach)}) {
                        seen.Add(game.Eye(), body + d);
                        seen.Add(game.Eye(), body - d);
                    }
                }
            }
            game.Assets->WaitForWorker();
            game.Tw.Step();
        }
        ASSERT_TRUE(player.Done() && !player.Failed()) << lines.str();
        EXPECT_FALSE(seen.BehindTheEye);
        EXPECT_GE(seen.Left, safe.X);
        EXPECT_LE(seen.Right, safe.X + safe.Width);
        EXPECT_GE(seen.Bottom, safe.Y) << "above the home indicator";
        EXPECT_LE(seen.Top, hud) << "nothing played goes under the HUD";
    }
}

// Portrait phones from 4:3 to 21:9, with and without a notch and a home indicator (132 and 51
// pixels on a 1080-wide phone), and landscape windows.
INSTANTIATE_TEST_SUITE_P(Screens, Framing,
                         testing::Values(Shape{"Tablet3x4", 768, 1024, {}}, Shape{"Phone9x16", 540, 960, {}},
                                         Shape{"Phone9x19_5", 540, 1170, {}},
                                         Shape{"Phone9x21", 540, 1260, {}},
                                         Shape{"Phone9x19_5Notched", 540, 1170, {0, 26, 540, 1170 - 26 - 66}},
                                         Shape{"Phone9x21Notched", 540, 1260, {0, 26, 540, 1260 - 26 - 66}},
                                         Shape{"Window16x9", 960, 540, {}},
                                         Shape{"Window16x9CutOuts", 960, 540, {66, 16, 960 - 132, 524}},
                                         Shape{"Window4x3", 800, 600, {}}),
                         [](const testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.Name);
                         });

TEST(Opening, ATapDuringTheCameraMoveReachesTheRollUnderTheFinger) {
    Game game(540, 960, {});
    ASSERT_TRUE(game.StepUntil([&] { return Engine::CameraBrain::Of(game.Tw.World()).IsBlending(); }))
        << "the opening move never began";
    game.Tw.Step(20);  // a third of the way up
    ASSERT_TRUE(Engine::CameraBrain::Of(game.Tw.World()).IsBlending());
    auto* roll = game.Rolls().front();
    int clicks = 0;
    roll->OnClick.Subscribe([&clicks] { ++clicks; });
    // The middle of the roll's body as the camera sees it on the frame of the tap.
    const Engine::Vec3 body = roll->GetObject().ChildAt(0).GetTransform().Position();
    const Engine::Vec3 screen = game.Eye().WorldToScreenPoint(body);
    Engine::Input::Of(game.Tw.World()).ScriptTap(game.Tw->GetTime().FrameCount() + 1, {screen.x, screen.y});
    game.Tw.Step(3);
    EXPECT_EQ(clicks, 1);
}

TEST(Opening, TheNextTapPointIsWhereARollTakesTheTap) {
    Game game(540, 960, {});
    ASSERT_TRUE(game.StepUntil([&] { return game.AtGameView(); }))
        << "the camera never reached the game view";
    int clicks = 0;
    for (auto* roll : game.Rolls()) {
        roll->OnClick.Subscribe([&clicks] { ++clicks; });
    }
    const std::optional<Engine::Vec2> point = App::AutoPlayer::NextTapPoint(game.Tw.World());
    ASSERT_TRUE(point.has_value());
    EXPECT_TRUE(point->x > 0.0f && point->x < 540.0f && point->y > 0.0f && point->y < 960.0f)
        << point->x << ", " << point->y;
    Engine::Input::Of(game.Tw.World()).ScriptTap(game.Tw->GetTime().FrameCount() + 1, *point);
    game.Tw.Step(3);
    EXPECT_EQ(clicks, 1);
}

TEST(Opening, ThereIsNoTapPointBeforeALevelStands) {
    Testing::TestWorld tw;
    EXPECT_FALSE(App::AutoPlayer::NextTapPoint(tw.World()).has_value());
}

}  // namespace
