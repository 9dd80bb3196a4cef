// The real game on the screens a player may have: once the opening move has risen to the game
// view the whole table is on screen, clear of the HUD, and the HUD is clear of the insets; taps
// reach the rolls while the camera is still moving.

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

#include <fstream>
#include <functional>

namespace {

struct Game {
    Testing::TestWorld Tw;
    Engine::AssetSystem* Assets = nullptr;

    // Level 11 on a screen of width x height pixels with the given safe area (none: all of it).
    Game(int width, int height, Engine::Rect safeArea) {
        Engine::Screen& screen = Engine::Screen::Of(Tw.World());
        screen.SetSize(width, height);
        if (safeArea.Width > 0.0f) {
            screen.SetSafeArea(safeArea);
        }
        std::filesystem::create_directories(Tw.TempDir() / "Data");
        std::ofstream(Tw.TempDir() / "Data" / "SaveData.json")
            << R"({"DataLevels":{"CurrentLevel":11,"CountFinishLevel":10},"CountCoin":0})";
        Tw->GetApplication().SetContentPath(Testing::ContentDir());
        Tw->GetApplication().SetPersistentDataPath(Tw.TempDir());
        Assets = &Engine::AssetSystem::AddTo(Tw.World());
        App::GameSetup::RegisterTypes(Tw.World(), *Assets);
        App::GameSetup::InstallServices(Tw.World());
        Assets->LoadScene(App::GameSetup::FirstScene(Tw.World()));
        EXPECT_TRUE(StepUntil([&] { return App::AutoPlayer::FindController(Tw.World()) != nullptr; }))
            << "level 11 was never built";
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
            if (inPlayScreen && (o.Name() == "Level Pill" || o.GetComponent<Engine::Button>() != nullptr)) {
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

class Framing : public testing::TestWithParam<Shape> {};

TEST_P(Framing, TheWholeTableIsInViewBelowTheHudAndTheHudIsInsideTheSafeArea) {
    const Shape& s = GetParam();
    Game game(s.Width, s.Height, s.SafeArea);
    ASSERT_TRUE(game.StepUntil([&] { return game.AtGameView(); })) << "the opening move never came to rest";
    const auto w = static_cast<float>(s.Width);
    const auto h = static_cast<float>(s.Height);
    const Engine::Rect safe = s.SafeArea.Width > 0.0f ? s.SafeArea : Engine::Rect{0.0f, 0.0f, w, h};
    const float hud = game.HudBottom();
    EXPECT_LE(hud, safe.Y + safe.Height) << "the buttons and the label are below the notch";
    float left = w, right = 0.0f, bottom = h, top = 0.0f;
    for (float x : {-4.5f, 4.5f}) {
        for (float y : {-0.5f, 0.0f}) {
            for (float z : {-6.5f, 6.5f}) {
                const Engine::Vec3 p = game.Eye().WorldToScreenPoint({x, y, z});
                ASSERT_GT(p.z, 0.0f);
                left = std::min(left, p.x), right = std::max(right, p.x);
                bottom = std::min(bottom, p.y), top = std::max(top, p.y);
            }
        }
    }
    EXPECT_GE(left, safe.X);
    EXPECT_LE(right, safe.X + safe.Width);
    EXPECT_GE(bottom, safe.Y) << "above the home indicator";
    EXPECT_LE(top, hud) << "the far edge of the table is not under the HUD";
    // Not lost in the middle either: the table spans the narrower direction of the screen.
    EXPECT_GT(std::max((right - left) / safe.Width, (top - bottom) / safe.Height), 0.65f);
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

}  // namespace
