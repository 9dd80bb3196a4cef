// The level flow on the game's real content: the factory builds levels from the templates, the
// level's controller wins and banks, the windows are wired and pressed through real touches, and
// the next level follows the rule of the level data.

#include "Data/DataGame.h"
#include "Gameplay/BaseToiletRoll/ToiletRollBase.h"
#include "Gameplay/BaseToiletRoll/ToiletRollsController.h"
#include "Gameplay/GameController.h"
#include "Gameplay/MainGameplayFactory.h"
#include "Gameplay/Tutorial/BaseTutorial.h"
#include "Gameplay/Tutorial/Steps/BaseStepTutorial.h"
#include "Infrastructure/Factory/Interface/ILevelFactory.h"
#include "Infrastructure/Factory/Interface/IMainGameplayFactory.h"
#include "Infrastructure/States/GameLoopState.h"
#include "Infrastructure/States/GameStateMachine.h"
#include "Services/PersistentProgress/IPersistentProgressService.h"
#include "UI/CoinCounter.h"
#include "UI/Windows/Gameplay/WindowGameplay.h"
#include "UI/Windows/Lose/WindowLose.h"
#include "UI/Windows/Win/WindowWin.h"
#include "UI/Windows/WindowsController.h"
#include "app/AutoPlayer.h"
#include "app/GameSetup.h"
#include "engine/assets/AssetSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/di/Contexts.h"
#include "engine/di/SceneContext.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using Gameplay::GameController;
using Gameplay::MainGameplayFactory;

// TotalLevels of content/StaticData/DataLevels.json.
constexpr int ContentLevels = 50;

// The real content copied to a temporary directory, so a test may change its level data.
struct LevelFlow : ::testing::Test {
    Testing::TestWorld tw;
    // Stays null until a test adds the asset system to the world. The pointer is borrowed, and
    // StepUntil follows it, so no frame can be stepped through the helpers before Start or the
    // same set-up done by hand.
    Engine::AssetSystem* assets = nullptr;
    // Empty means the content has not been copied yet; CopyContent uses that as its flag.
    std::filesystem::path content;

    // Lays the files down first, then brings the game up in order: paths, asset system, types,
    // services, first scene, and frames until the game loop state is active. dataLevels is the
    // JSON object for the level record's fields, save is the text of the save file as it stands;
    // leaving either empty keeps the content's own level data or starts with no save. It returns
    // void because ASSERT_TRUE needs that.
    void Start(const std::string& dataLevels = {}, const std::string& save = {}) {
        // The copy has to come before the level data is overwritten. If a test has already called
        // BreakLevel, this does nothing, so its broken templates survive.
        CopyContent();
        if (!dataLevels.empty()) {
            // The caller's text becomes the value of "fields", for example {"LevelsWithTutorial":
            // [1,2], "TotalLevels": 5}. The stream is a temporary, closed at the end of the
            // statement, so the file is complete before anything loads it.
            std::ofstream(content / "StaticData" / "DataLevels.json", std::ios::trunc)
                << R"({"record": "StaticDataLevels", "fields": )" << dataLevels << "}";
        }
        if (!save.empty()) {
            // An output stream does not create directories, so the folder of the save file is made
            // by hand.
            std::filesystem::create_directories(tw.TempDir() / "data" / "Data");
            std::ofstream(tw.TempDir() / "data" / "Data" / "SaveData.json") << save;
        }
        // Both paths are set before the asset system and the services exist, so what these read
        // and write lies in the temporary directory.
        tw->GetApplication().SetContentPath(content);
        tw->GetApplication().SetPersistentDataPath(tw.TempDir() / "data");
        assets = &Engine::AssetSystem::AddTo(tw.World());
        App::GameSetup::RegisterTypes(tw.World(), *assets);
        App::GameSetup::InstallServices(tw.World());
        // This begins the start-up; the frames stepped below carry it through loading and the
        // state machine.
        assets->LoadScene(App::GameSetup::FirstScene(tw.World()));
        ASSERT_TRUE(StepUntil([&] { return InGameLoop(); })) << "the first level never entered the game loop";
    }

    // Can be called any number of times: the first call copies and later ones return at once, so
    // changes made to the copy are kept.
    void CopyContent() {
        if (content.empty()) {
            content = tw.TempDir() / "content";
            std::filesystem::copy(Testing::ContentDir(), content, std::filesystem::copy_options::recursive);
        }
    }
    // Has to run before the level's template is loaded. The file stays valid JSON and names a
    // component type that does not exist, so reading it works and building the level from it does
    // not. BreakLevel(3) overwrites "Level 3.prefab.json".
    void BreakLevel(int number) {
        CopyContent();
        std::ofstream(content / "Levels" / ("Level " + std::to_string(number) + ".prefab.json"),
                      std::ios::trunc)
            << R"({"objects": [{"id": 1, "name": "Broken", "components": [{"type": "NoSuchComponent"}]}]})";
    }

    // Tests the condition before each frame, so one that already holds costs no frame, and once
    // more after the last frame, so one that comes true in that frame still counts. It is called
    // repeatedly and must bear that. The result is false when the frames run out.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            // Waiting for the asset worker before the frame makes loading advance with the frames
            // and not with the speed of the machine, which keeps the frame limit meaningful.
            assets->WaitForWorker();
            tw.Step();
        }
        return done();
    }
    // Counts game time, not wall-clock time, and goes through StepUntil so that loads keep
    // arriving meanwhile.
    void StepSeconds(float seconds) {
        const double start = tw->GetTime().TimeSinceStart();
        // The small tolerance absorbs rounding in the summed frame times; without it 0.5 s could
        // cost one frame more than it should. The frame limit just keeps a clock that stands still
        // from hanging the test.
        StepUntil([&] { return tw->GetTime().TimeSinceStart() - start >= seconds - 1e-4; }, 100000);
    }

    // Follows the pointer without a check, so it is for use once Start has finished; InGameLoop
    // does its own null check.
    Engine::DI::Container& Project() { return *Engine::DI::Contexts::Of(tw.World()).Project(); }
    // Polled from the first frame on, when the project container may not exist yet, hence the null
    // check. The cast tells which state is active: it gives null for any state other than the game
    // loop.
    bool InGameLoop() {
        auto* project = Engine::DI::Contexts::Of(tw.World()).Project();
        return project != nullptr &&
               dynamic_cast<Infrastructure::States::GameLoopState*>(
                   project->Resolve<Infrastructure::States::GameStateMachine>().ActiveState()) != nullptr;
    }
    // Looks among the root objects of the active scene for the scene context and asks that
    // context's container for the level factory. The cast to the concrete class gives the tests
    // IsBuilding and Cleanup, and throws if another class is bound. It needs the main scene's
    // container, so it cannot be called after that has been released.
    MainGameplayFactory& Factory() {
        Engine::Scene& scene = *tw->ActiveScene();
        Engine::DI::Container* main = nullptr;
        for (std::size_t i = 0; i < scene.RootCount() && main == nullptr; ++i) {
            if (auto* context = scene.RootAt(i).GetComponent<Engine::DI::SceneContext>()) {
                main = Engine::DI::Contexts::Of(tw.World()).ContainerOf(*context);
            }
        }
        return dynamic_cast<MainGameplayFactory&>(
            main->Resolve<Infrastructure::Factory::Interface::ILevelFactory>());
    }
    // The progress comes from the project container, not from the scene's, so it is reached
    // without going through a level or its factory.
    Data::DataGame& Progress() {
        return *Project().Resolve<Services::PersistentProgress::IPersistentProgressService>().Progress();
    }
    // Asks the factory afresh on each call, because building a level replaces the controller. A
    // reference kept across a rebuild points at the old level, so tests call this again
    // afterwards.
    GameController& Controller() { return dynamic_cast<GameController&>(*Factory().GameController()); }
    // Finds the first T under the canvas of the current level, and the level has to have one. The
    // windows belong to the level, so the reference is good just until the next level is built.
    template <class T>
    T& Window() {
        return *Controller().Canvas().GetComponentInChildren<T>();
    }
    // The level roots in the main scene, by name (destroyed ones are gone after the frame).
    std::vector<std::string> Levels() {
        std::vector<std::string> out;
        Engine::Scene& scene = *tw->ActiveScene();
        for (std::size_t i = 0; i < scene.RootCount(); ++i) {
            Engine::SceneObject& root = scene.RootAt(i);
            // rfind from position 0 is a prefix test, so "Level 1" matches and a root that merely
            // contains the word does not. Roots already marked for destruction are left out, so a
            // level replaced in this frame is not counted beside its successor.
            if (root.Name().rfind("Level ", 0) == 0 && !root.IsDestroyPending()) {
                out.push_back(root.Name());
            }
        }
        return out;
    }
    // A finger down and up in the middle of a button, through the input and the pointer router.
    void Press(Engine::Button& button) {
        const Engine::Rect r = button.GetObject().GetComponent<Engine::UiRect>()->ScreenRect();
        // The tap is scheduled for the frame that the next Step runs, which is why the count is
        // one ahead. The point is the centre of the rectangle on screen: X 100 and Width 40 give
        // 120.
        Engine::Input::Of(tw.World())
            .ScriptTap(tw->GetTime().FrameCount() + 1, {r.X + r.Width * 0.5f, r.Y + r.Height * 0.5f});
        // Two frames let the whole tap pass through the input, so callers can check its effect
        // straight away.
        tw.Step(2);
    }
    // Searches depth first, a parent before its children, and takes the first object of that name
    // that carries a Button. The Button must sit on the named object itself: the children of an
    // object whose name matches are not searched.
    Engine::Button& ButtonOf(Engine::Component& window, const char* name) {
        // The lambda calls itself, so it needs a named std::function to capture; an auto variable
        // could not be used in its own initialiser.
        std::function<Engine::Button*(Engine::SceneObject&)> find =
            [&](Engine::SceneObject& o) -> Engine::Button* {
            if (o.Name() == name) {
                return o.GetComponent<Engine::Button>();
            }
            for (std::size_t i = 0; i < o.ChildCount(); ++i) {
                if (auto* b = find(o.ChildAt(i))) {
                    return b;
                }
            }
            return nullptr;
        };
        Engine::Button* button = find(window.GetObject());
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }
    // The panel of the win window, inside the window that fills the safe area.
    Engine::SceneObject& PanelOf(Engine::Component& window) {
        Engine::SceneObject& o = window.GetObject();
        for (std::size_t i = 0; i < o.ChildCount(); ++i) {
            if (o.ChildAt(i).Name() == "Panel") {
                return o.ChildAt(i);
            }
        }
        ADD_FAILURE() << o.Name() << " has no panel";
        return o;
    }
    // A file that does not exist gives an empty string, which is how a test tells that nothing has
    // been saved yet.
    std::string SaveFile() {
        std::ifstream in(tw.TempDir() / "data" / "Data" / "SaveData.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(LevelFlow, FreshProgressBuildsLevelOneAndLabelsIt) {
    Start();
    EXPECT_EQ(Levels(), std::vector<std::string>{"Level 1"});
    StepSeconds(0.5f);
    auto& gameplay = Window<UI::Windows::Gameplay::WindowGameplay>();
    // The adapter is what the factory hands to a window when it wires the canvas; the test looks
    // for it on all three windows, though just one is showing.
    ASSERT_NE(gameplay.Adapter(), nullptr);
    EXPECT_EQ(gameplay.GetObject().GetComponentInChildren<Engine::Text>()->GetText(), "Level 1");
    EXPECT_EQ(tw->GetApplication().TargetFrameRate(), 60);
    EXPECT_NE(Window<UI::Windows::Win::WindowWin>().Adapter(), nullptr);
    EXPECT_NE(Window<UI::Windows::Lose::WindowLose>().Adapter(), nullptr);
}

TEST_F(LevelFlow, TheReloadButtonRebuildsTheSameLevelAndKeepsTheCounters) {
    Start();
    StepSeconds(0.5f);
    // The nine coins are banked progress and the two below belong to the attempt, so after the
    // reload the first must still be 9 and the second back to 0.
    Progress().CountCoin = 9;
    Controller().AddCoin(2);  // coins of the abandoned attempt
    GameController* before = &Controller();
    Press(ButtonOf(Window<UI::Windows::Gameplay::WindowGameplay>(), "Reload Button"));
    // The old pointer is compared and not followed, because its level is gone by now. No waiting
    // is needed after the press: the template of level 1 is loaded already, so the frames inside
    // Press are enough.
    EXPECT_NE(&Controller(), before) << "a new level instance";
    EXPECT_EQ(Levels(), std::vector<std::string>{"Level 1"});
    EXPECT_EQ(Controller().CountCoinOnLevel(), 0);
    EXPECT_EQ(Progress().CountCoin, 9);
    EXPECT_EQ(Progress().DataLevels->CurrentLevel, 1);
    // A reload is not a win, so neither the level nor the number of finished levels moves.
    EXPECT_EQ(Progress().DataLevels->CountFinishLevel, 0);
}

TEST_F(LevelFlow, AWinBanksSavesAndOpensTheWinWindowWhoseNextButtonBuildsTheNextLevel) {
    Start();
    StepSeconds(0.5f);
    Controller().AddCoin(4);
    Controller().Win();
    // No frame is stepped between Win and these checks, so banking, choosing the next level and
    // saving must all happen inside the call.
    EXPECT_EQ(Progress().CountCoin, 4);
    EXPECT_EQ(Progress().DataLevels->CurrentLevel, 2);
    // Compares the whole text, so the order of the keys and the absence of spaces are pinned as
    // well. The saved level is already the next one, which lets a restart carry on from level 2.
    EXPECT_EQ(SaveFile(), R"({"DataLevels":{"CurrentLevel":2,"CountFinishLevel":1},"CountCoin":4})")
        << "the banked win is on disk at once";
    auto& win = Window<UI::Windows::Win::WindowWin>();
    auto& totalLabel = *PanelOf(win).ChildAt(0).GetComponentInChildren<Engine::Text>();
    // The two short waits stand on either side of the one-second delay: 0.9 s is before the window
    // is filled, 1.1 s after it. The filled value is the bank less this level's coins, 4 - 4 = 0.
    StepSeconds(0.9f);
    EXPECT_EQ(totalLabel.GetText(), "0") << "the window is filled one second after the win";
    StepSeconds(0.2f);
    EXPECT_EQ(totalLabel.GetText(), "0") << "the total before this level";
    StepSeconds(3.0f);
    EXPECT_EQ(totalLabel.GetText(), "4") << "the coins have landed";
    Press(ButtonOf(win, "Next Button"));
    // Level 2 has not been loaded before, so unlike a reload this takes a number of frames that
    // depends on the load.
    ASSERT_TRUE(StepUntil([&] { return Levels() == std::vector<std::string>{"Level 2"}; }));
    // The new root can be seen before the factory has finished with it, so the controller is read
    // once the build is over.
    StepUntil([&] { return !Factory().IsBuilding(); });
    EXPECT_EQ(Controller().CurrentLevel(), 2);
}

// The controller banks a win through the factory it was handed, whichever factory that is.
TEST_F(LevelFlow, AWinIsSavedThroughTheFactoryTheControllerWasHanded) {
    // Does nothing but note the calls, so the test sees which ones the controller makes and in
    // which order, with no level chosen and no file written.
    struct RecordingFactory final : Infrastructure::Factory::Interface::IMainGameplayFactory {
        std::vector<std::string> Calls;
        void NextLevel() override { Calls.push_back("NextLevel"); }
        void IncreaseLevelOrRandomLevel() override { Calls.push_back("Increase"); }
        void SaveProgress() override { Calls.push_back("Save"); }
    } factory;
    Start();
    auto& progress = Project().Resolve<Services::PersistentProgress::IPersistentProgressService>();
    // Hands the running controller a new factory in place of the one that built it; the progress
    // service stays the real one.
    Controller().Construct(factory, progress, 1);
    Controller().Win();
    // The order matters: the next level is chosen before the save, so the file holds the level to
    // play next and not the one just won.
    EXPECT_EQ(factory.Calls, (std::vector<std::string>{"Increase", "Save"}));
}

// The level factory goes with the main scene's container; a build still waiting for its
// template when that happens stops where it waits, touching nothing of the factory.
TEST_F(LevelFlow, ABuildWaitingForItsTemplateStopsWhenTheFactoryGoes) {
    Start();
    Controller().Win();  // level 2 is chosen; its template has not been loaded yet
    Factory().NextLevel();
    // The test means something just while the build is still waiting, so this is checked before
    // the container goes.
    ASSERT_TRUE(Factory().IsBuilding());
    Engine::Scene& scene = *tw->ActiveScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        if (auto* context = scene.RootAt(i).GetComponent<Engine::DI::SceneContext>()) {
            // Releasing the context ends its container and the factory in it. From here on the
            // Factory and Controller helpers cannot be used, which is why the checks below look at
            // the scene, the log and the application.
            Engine::DI::Contexts::Of(tw.World()).Release(*context);
        }
    }
    // Cleared so that the check below sees just what was logged after the release.
    tw.Log().Clear();
    // Long enough for the template to arrive, which is when a build that had not stopped would go
    // on and use the factory.
    StepSeconds(1.0f);
    EXPECT_TRUE(Levels().empty()) << "the old level was destroyed and no new one was built";
    EXPECT_FALSE(tw.Log().Contains("error:"));
    EXPECT_FALSE(tw->GetApplication().FatalError().has_value());
}

TEST_F(LevelFlow, TheMuteButtonSwitchesTheSoundWritesTheSettingAndShowsTheSwitch) {
    Start();
    StepSeconds(0.5f);
    Engine::AudioSystem& audio = *Engine::AudioSystem::Find(tw.World());
    EXPECT_NE(audio.Music(), nullptr) << "the main scene plays its music";
    auto& gameplay = Window<UI::Windows::Gameplay::WindowGameplay>();
    Engine::Button& mute = ButtonOf(gameplay, "Mute Button");
    // Throws when the child is not there, which the test framework reports as a failure, so the
    // code below can hold plain references to both icons.
    auto child = [&](const std::string& name) -> Engine::SceneObject& {
        for (std::size_t i = 0; i < mute.GetObject().ChildCount(); ++i) {
            if (mute.GetObject().ChildAt(i).Name() == name) {
                return mute.GetObject().ChildAt(i);
            }
        }
        throw std::runtime_error("the mute button has no " + name);
    };
    Engine::SceneObject& waves = child("Waves");
    Engine::SceneObject& cross = child("Cross");
    EXPECT_TRUE(waves.ActiveSelf());
    EXPECT_FALSE(cross.ActiveSelf());
    Press(mute);
    EXPECT_TRUE(audio.Muted());
    EXPECT_TRUE(cross.ActiveSelf());
    EXPECT_FALSE(waves.ActiveSelf());
    // The setting has a file of its own beside the save; the last check of the test makes sure it
    // has not leaked into the save as well.
    std::ifstream in(tw.TempDir() / "data" / "Data" / "Settings.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), R"({"Muted":true})");
    // The M key flips the same switch; the button follows it.
    audio.ToggleMuted();
    // The switch was flipped from outside the button, so the button needs a frame to notice it and
    // change its icons.
    tw.Step();
    EXPECT_TRUE(waves.ActiveSelf());
    EXPECT_FALSE(cross.ActiveSelf());
    EXPECT_EQ(SaveFile().find("Muted"), std::string::npos);
}

// Level 1's roll moved under the mute button: the press is the button's alone. A tap on the roll
// where no UI lies still sends it off.
TEST_F(LevelFlow, APressOnAButtonDoesNotReachTheRollBehindIt) {
    Start();
    StepSeconds(0.5f);
    auto& rolls =
        *Controller().GetObject().GetComponentInChildren<Gameplay::BaseToiletRoll::ToiletRollsController>();
    ASSERT_FALSE(rolls.ToiletRolls().empty());
    Gameplay::BaseToiletRoll::ToiletRollBase& roll = *rolls.ToiletRolls()[0];
    Engine::Button& mute = ButtonOf(Window<UI::Windows::Gameplay::WindowGameplay>(), "Mute Button");
    const Engine::Rect r = mute.GetObject().GetComponent<Engine::UiRect>()->ScreenRect();
    Engine::Camera& camera = *Engine::Camera::Main(tw.World());
    // The line of sight through the middle of the button; a tap there would look along it into the
    // scene.
    const Engine::Ray ray = camera.ScreenPointToRay({r.X + r.Width * 0.5f, r.Y + r.Height * 0.5f, 0.0f});
    // The roll's first child stands for the visible body, which may sit away from the root that is
    // moved.
    Engine::Transform& body = roll.GetObject().ChildAt(0).GetTransform();
    // Solves Origin.y + t * Direction.y = the body's height for t, to find where the ray crosses
    // the level of the roll. With an origin at height 10, a direction of -0.5 and the body at 1, t
    // is (1 - 10) / -0.5 = 18. The camera must not look level, or Direction.y would be zero.
    const float along = (body.Position().y - ray.Origin.y) / ray.Direction.y;
    const Engine::Vec3 under = ray.Origin + ray.Direction * along;
    const Engine::Vec3 home = roll.GetTransform().Position();
    // Moves the root by the distance the body has to travel, so that it is the body, not the root,
    // that ends up under the button.
    roll.GetTransform().SetPosition(home + (under - body.Position()));
    // A frame for the physics to take up the new position before the ray is cast.
    tw.Step();
    const auto hit = Engine::PhysicsWorld::Of(tw.World()).Raycast(ray);
    // Without this the test could pass for the wrong reason: a roll that no ray reaches would not
    // start rolling either.
    ASSERT_TRUE(hit && hit->Collider->GetTransform().IsChildOf(roll.GetTransform()))
        << "the roll lies under the button";

    Press(mute);
    EXPECT_TRUE(Engine::AudioSystem::Find(tw.World())->Muted());
    EXPECT_FALSE(roll.IsRolling());

    // Back in its own place the same roll is tapped again. That it rolls now shows that the
    // button, and not a blocked roll, kept it still before.
    roll.GetTransform().SetPosition(home);
    tw.Step();
    const Engine::Vec3 screen = camera.WorldToScreenPoint(body.Position());
    Engine::Input::Of(tw.World()).ScriptTap(tw->GetTime().FrameCount() + 1, {screen.x, screen.y});
    tw.Step(2);
    EXPECT_TRUE(roll.IsRolling());
}

// The gameplay window closes by fading out: while the win window is open, a press where the
// reload button was must not rebuild the level under the count-up.
TEST_F(LevelFlow, APressOnAClosedWindowsButtonDoesNothing) {
    Start();
    StepSeconds(0.5f);
    // Fetched while its window is still open; the object stays in the level after the window
    // closes, so the press can aim at the same spot.
    Engine::Button& reload = ButtonOf(Window<UI::Windows::Gameplay::WindowGameplay>(), "Reload Button");
    Controller().AddCoin(3);
    Controller().Win();
    // Past the one-second delay, so the win window has taken over from the gameplay window.
    StepSeconds(1.5f);
    GameController* before = &Controller();
    Press(reload);
    // Gives a rebuild time to show itself before the controllers are compared.
    StepSeconds(0.5f);
    EXPECT_EQ(&Controller(), before) << "the level was rebuilt";
    EXPECT_EQ(Levels(), std::vector<std::string>{"Level 1"});
    auto& win = Window<UI::Windows::Win::WindowWin>();
    auto& totalLabel = *PanelOf(win).ChildAt(0).GetComponentInChildren<Engine::Text>();
    // Building a level kills the running tweens, so a count-up that reaches 0 + 3 is a second sign
    // that no rebuild took place.
    StepSeconds(3.0f);
    EXPECT_EQ(totalLabel.GetText(), "3") << "the count-up went on";
}

// The win window is a frame over the safe area with its panel in the middle: closing it stops the
// panel taking touches at once, not when the fade has ended.
TEST_F(LevelFlow, AClosingWinWindowsPanelStopsTakingTouchesAtOnce) {
    Start();
    Controller().Win();
    // One second until the window opens and 0.4 s for its longest opening animation make 1.4 s, so
    // by now it is fully open.
    StepSeconds(1.6f);
    auto& group = *PanelOf(Window<UI::Windows::Win::WindowWin>()).GetComponent<Engine::CanvasGroup>();
    ASSERT_TRUE(group.CatchesTouches()) << "open, the panel takes its touches";
    // Showing another window closes this one. No frame is stepped before the next check, so the
    // fade has had no time to run and cannot be what stopped the touches.
    Window<UI::Windows::WindowsController>().ShowWindow(UI::Windows::WindowType::Gameplay);
    EXPECT_FALSE(group.CatchesTouches());
}

TEST_F(LevelFlow, AWinPlaysTheFanfareAndTheCountUpTicks) {
    Start();
    StepSeconds(0.5f);
    // The test loads both sounds itself because the mixer counts voices for a given sound object.
    // The results can be used just when the loads are done, hence the wait.
    auto fanfare = assets->Load<Engine::Sound>("Sounds/Win");
    auto tick = assets->Load<Engine::Sound>("Sounds/Tick");
    ASSERT_TRUE(StepUntil([&] { return fanfare.IsDone() && tick.IsDone(); }));
    const Engine::Mixer& mixer = Engine::AudioSystem::Find(tw.World())->GetMixer();
    Controller().AddCoin(3);
    Controller().Win();
    // Asked before any frame has passed, so the fanfare has to start inside Win.
    EXPECT_EQ(mixer.ActiveVoices(*fanfare.Result()), 1);
    int ticking = 0;
    // 240 frames, which at 60 a second is 4 s: the one-second delay before the window and then the
    // count-up. The sum is of frames in which a tick was sounding, not of ticks.
    for (int i = 0; i < 60 * 4; ++i) {
        tw.Step();
        ticking += mixer.ActiveVoices(*tick.Result()) > 0 ? 1 : 0;
    }
    EXPECT_GT(ticking, 0) << "no coin ticked as it landed";
}

// Each finished roll's coin flies to the play screen's total and ticks it up as it lands; the
// coins are still counted at the finish and banked at the win, as before, and the last one has
// landed before the win window opens over the play screen.
TEST_F(LevelFlow, FinishedRollsCoinsFlyToThePlayScreensTotalWhileBankingStaysAsItWas) {
    // Starting with ten banked coins keeps the starting total, the coins of this level and the
    // final total apart.
    Start({}, R"({"DataLevels":{"CurrentLevel":3,"CountFinishLevel":2},"CountCoin":10})");
    ASSERT_EQ(Controller().CurrentLevel(), 3);
    auto* counter = Controller().Canvas().GetComponentInChildren<UI::CoinCounter>();
    ASSERT_NE(counter, nullptr);
    // A Ref and not a plain reference, because the automated player may go on to the next level
    // and destroy the label; the loop below tests it after each frame.
    Engine::Ref<Engine::Text> label = counter->GetObject().GetComponentInChildren<Engine::Text>();
    // The flying coins are children of the counter's parent, side by side with the counter, so
    // they are counted there.
    Engine::SceneObject& layer = *counter->GetObject().ParentObject();
    auto flyingCoins = [&] {
        int n = 0;
        for (std::size_t i = 0; i < layer.ChildCount(); ++i) {
            n += layer.ChildAt(i).Name() == "Coin Icon" && !layer.ChildAt(i).IsDestroyPending() ? 1 : 0;
        }
        return n;
    };
    // Taken before play starts. Each roll is worth one coin, so this number fixes the final total.
    const auto rolls = Controller()
                           .GetObject()
                           .GetComponentInChildren<Gameplay::BaseToiletRoll::ToiletRollsController>()
                           ->ToiletRolls()
                           .size();
    std::ostringstream lines;
    auto& player = App::AutoPlayer::AddTo(tw.World(), 1, lines);
    // The history of the label, beginning with the text it shows now; a text is added when it
    // differs from the last one.
    std::vector<std::string> shown{label->GetText()};
    // The distinct values of the saved count seen after a frame. A set is enough, because the
    // question is whether a value between the start and the end ever appears.
    std::set<std::int32_t> banked;
    int mostInFlight = 0;
    // Negative means that it has not happened yet, for both times.
    double wonAt = -1.0;
    double allLandedAt = -1.0;
    // With four rolls this is "14".
    const std::string final = std::to_string(10 + rolls);
    // Steps by hand instead of through StepUntil because the label, the bank and the coins in
    // flight have to be sampled after each frame. It ends when the player is done and the final
    // total has been seen, or when the frames run out.
    for (int i = 0; i < 60 * 130 && !(player.Done() && allLandedAt >= 0.0); ++i) {
        assets->WaitForWorker();
        tw.Step();
        if (!label) {
            break;  // the win window's "Next" built the next level
        }
        const double now = tw->GetTime().TimeSinceStart();
        banked.insert(Progress().CountCoin);
        // Coins reach the saved count at the win, so its first change from 10 marks the moment of
        // the win.
        if (wonAt < 0.0 && Progress().CountCoin != 10) {
            wonAt = now;
        }
        mostInFlight = std::max(mostInFlight, flyingCoins());
        if (label->GetText() != shown.back()) {
            shown.push_back(label->GetText());
        }
        if (allLandedAt < 0.0 && label->GetText() == final) {
            allLandedAt = now;
        }
    }
    ASSERT_FALSE(player.Failed()) << lines.str();
    std::vector<std::string> oneByOne;
    // The bound is included because the starting text is in the history too: four rolls give 10,
    // 11, 12, 13 and 14.
    for (std::size_t c = 0; c <= rolls; ++c) {
        oneByOne.push_back(std::to_string(10 + c));
    }
    EXPECT_EQ(shown, oneByOne) << "the total ticks up once per landed coin";
    EXPECT_GE(mostInFlight, 1) << "a coin was seen in the air on the play screen";
    // Two values alone, before and after. Banking coin by coin would leave an 11 in between.
    EXPECT_EQ(banked, (std::set<std::int32_t>{10, static_cast<std::int32_t>(10 + rolls)}))
        << "the coins are banked in one go at the win, not as they land";
    ASSERT_GE(wonAt, 0.0);
    // Had the final total not been seen, allLandedAt would still be -1 and fail here too, so the
    // difference below is taken between two real times.
    ASSERT_GE(allLandedAt, wonAt) << "the last coin was still in the air when the win banked it";
    EXPECT_LT(allLandedAt - wonAt, GameController::WinWindowDelay) << "landed before the win window opens";
}

// What a player hears over three levels played by the automated player (taps, rustles, a back-up,
// coins, wins, count-ups, "Next", the music under it all): never silent, never clipped. Set
// UNROLL_SOUND_OUT to a file name to keep the recording as a WAV and listen to it.
TEST_F(LevelFlow, ThreeLevelsOfPlaySoundClearAndNeverClip) {
    Start();
    std::vector<float> heard;
    // Set after Start, so the recording begins in play and leaves out the silence of loading. The
    // samples are copied, because the span is a view of a buffer that belongs to the audio system.
    Engine::AudioSystem::Find(tw.World())->SetRecorder([&](std::span<const float> s) {
        heard.insert(heard.end(), s.begin(), s.end());
    });
    std::ostringstream lines;
    App::AutoPlayer& player = App::AutoPlayer::AddTo(tw.World(), 3, lines);
    ASSERT_TRUE(StepUntil([&] { return player.Done(); }, 60 * 90)) << lines.str();
    ASSERT_FALSE(player.Failed()) << lines.str();
    if (const char* out = std::getenv("UNROLL_SOUND_OUT")) {
        std::ofstream(out, std::ios::binary)
            << Engine::WavFile::Write(Engine::Wave(Engine::AudioSystem::OutputRate, heard));
    }
    std::size_t clipped = 0;
    std::size_t silentSeconds = 0;
    const std::size_t second = Engine::AudioSystem::OutputRate;
    // Cuts the recording into whole seconds of OutputRate samples. A last part shorter than a
    // second is not looked at, so stopping in mid-second cannot count as silence.
    for (std::size_t start = 0; start + second <= heard.size(); start += second) {
        float peak = 0.0f;
        for (std::size_t i = start; i < start + second; ++i) {
            peak = std::max(peak, std::abs(heard[i]));
            // A sample this close to full scale is taken as cut off, which allows for rounding
            // just below 1.
            clipped += std::abs(heard[i]) >= 0.999f ? 1 : 0;
        }
        // Judged by the loudest sample of the second, so a short gap between two notes does not
        // count as silence.
        silentSeconds += peak < 0.01f ? 1 : 0;
    }
    // Guards the two checks that follow: with an empty recording both counts would be zero and
    // prove nothing.
    EXPECT_GT(heard.size(), 5 * second);
    EXPECT_EQ(clipped, 0u);
    EXPECT_EQ(silentSeconds, 0u) << "the music should carry every second";
}

TEST_F(LevelFlow, ReloadInTheSecondBeforeTheWinWindowBuildsTheChosenLevelAndTheWindowNeverOpens) {
    Start();
    StepSeconds(0.5f);
    Controller().AddCoin(3);
    Controller().Win();
    bool tweenCompleted = false;
    // A tween of the test's own, started with the win. It would complete at 0.8 s, but the level
    // is changed at 0.5 s, so it tells whether the running tweens were killed or finished early.
    Engine::Tween::TweenSystem::Of(tw.World()).Sequence().AppendInterval(0.8f).OnComplete([&] {
        tweenCompleted = true;
    });
    StepSeconds(0.5f);
    Factory().NextLevel();
    ASSERT_TRUE(StepUntil([&] { return Levels() == std::vector<std::string>{"Level 2"}; }));
    // Well past the moment the win window was due, so a delayed call that had survived the change
    // would have opened it by now.
    StepSeconds(2.0f);
    EXPECT_FALSE(tweenCompleted) << "NextLevel kills every tween without completing it";
    // The window is cast to its base class so that both sides of the comparison are pointers of
    // the same type.
    EXPECT_NE(Controller().Canvas().GetComponent<UI::Windows::WindowsController>()->CurrentWindow(),
              static_cast<UI::Windows::BaseWindow*>(&Window<UI::Windows::Win::WindowWin>()));
    // The win was banked before the change, so cutting its window short costs no coins.
    EXPECT_EQ(Progress().CountCoin, 3);
    EXPECT_EQ(Controller().CurrentLevel(), 2);
}

TEST_F(LevelFlow, ANextLevelWhileALevelIsStillBuildingIsIgnored) {
    Start();
    Controller().Win();  // level 2 is chosen; its template has not been loaded yet
    Factory().NextLevel();
    ASSERT_TRUE(Factory().IsBuilding());
    // The second request comes in the same frame as the first, the third one frame later; both
    // meet a build in progress.
    Factory().NextLevel();
    tw.Step();
    Factory().NextLevel();
    ASSERT_TRUE(StepUntil([&] { return !Factory().IsBuilding(); }));
    // A request that had been queued instead of dropped would build its level in these frames.
    StepSeconds(0.2f);
    EXPECT_EQ(Levels(), std::vector<std::string>{"Level 2"}) << "one level, and nothing left behind";
    EXPECT_TRUE(tw.Log().Contains("ignored"));
}

TEST_F(LevelFlow, TheWinWindowCountsUpFromItsStartAndClampsIt) {
    Start();
    auto& win = Window<UI::Windows::Win::WindowWin>();
    Engine::SceneObject& total = PanelOf(win).ChildAt(0);
    Engine::SceneObject& levelCoins = PanelOf(win).ChildAt(1);
    auto& totalLabel = *total.GetComponentInChildren<Engine::Text>();
    auto& levelLabel = *levelCoins.GetComponentInChildren<Engine::Text>();
    // The total holds two children of its own, so whatever is above two are coins on their way.
    auto flyingCoins = [&] { return static_cast<int>(total.ChildCount()) - 2; };  // its icon and count

    struct Case {
        // Total already includes OnLevel. The label starts at Total - OnLevel, but not below zero:
        // 10 and 3 start at 7, while 2 and 5 start at 0 and still count five coins, ending at 5.
        int Total, OnLevel;
        std::string LevelText, Start;
        std::vector<std::string> Counts;
    };
    // The last case shows that thousands are cut and not rounded: 1500 - 2 = 1498 and 1499 both
    // read "1.4K", and just 1500 reads "1.5K". The case with no coins expects no change of the
    // label at all.
    for (const Case& c :
         {Case{10, 3, "3", "7", {"8", "9", "10"}}, Case{2, 5, "5", "0", {"1", "2", "3", "4", "5"}},
          Case{6, 0, "0", "6", {}}, Case{1500, 2, "2", "1.4K", {"1.4K", "1.5K"}}}) {
        SCOPED_TRACE(std::to_string(c.Total) + "/" + std::to_string(c.OnLevel));
        win.SetCoins(c.Total, c.OnLevel);
        EXPECT_EQ(levelLabel.GetText(), c.LevelText);
        EXPECT_EQ(totalLabel.GetText(), c.Start);
        win.ShowAnimCoins(c.Total, c.OnLevel);
        // No frame has passed, so all the coins are created inside the call and not one after
        // another.
        EXPECT_EQ(flyingCoins(), c.OnLevel);
        std::vector<std::string> seen;
        for (int frame = 0; frame < 300; ++frame) {
            tw.Step();
            // Records changes alone. Until the first one the label is compared with the starting
            // text, afterwards with the last text recorded, so the step from 1498 to 1499 leaves
            // no entry.
            if (seen.empty() ? totalLabel.GetText() != c.Start : totalLabel.GetText() != seen.back()) {
                seen.push_back(totalLabel.GetText());
            }
        }
        // Two coins may land in the same frame, so a count can be skipped on the label, but it only
        // ever goes up by whole coins and ends at start + coins.
        ASSERT_EQ(seen.empty(), c.Counts.empty());
        if (!seen.empty()) {
            EXPECT_EQ(seen.back(), c.Counts.back());
            // Checks membership and not the full list, because a count may be skipped; the end
            // value is checked separately above.
            for (const std::string& value : seen) {
                EXPECT_NE(std::find(c.Counts.begin(), c.Counts.end(), value), c.Counts.end()) << value;
            }
        }
        EXPECT_EQ(flyingCoins(), 0) << "every coin is destroyed when it lands";
    }
}

TEST_F(LevelFlow, TheWinHookWaitsForTheLastAnimationOfTheWindow) {
    Start();
    auto& win = Window<UI::Windows::Win::WindowWin>();
    Engine::SceneObject& total = PanelOf(win).ChildAt(0);
    Controller().AddCoin(2);
    Controller().Win();
    StepSeconds(1.3f);  // the window's fade (0.25 s) has ended, its scale (0.4 s, last) has not
    EXPECT_EQ(total.ChildCount(), 2u) << "no coins before the window reports it has opened";
    // Now at 1.5 s, past the end of the scale at 1 + 0.4 = 1.4 s, so both coins are out: the two
    // fixed children and two more make four.
    StepSeconds(0.2f);
    EXPECT_EQ(total.ChildCount(), 4u);
}

TEST_F(LevelFlow, ProgressReachesTheFileWhenTheAppGoesToTheBackgroundAndOnACleanShutdown) {
    Start();
    Progress().CountCoin = 12;
    // Changing the progress in memory writes nothing by itself; the file does not exist yet.
    EXPECT_EQ(SaveFile(), "");
    // Raised by hand, as the platform would do it. No frame follows, so the save has to be
    // finished when the event returns.
    tw->GetApplication().WillEnterBackground.Raise();
    EXPECT_EQ(SaveFile(), R"({"DataLevels":{"CurrentLevel":1,"CountFinishLevel":0},"CountCoin":12})");
    Progress().CountCoin = 13;
    // A second value, so that the check can tell this save from the one made a moment ago.
    tw->Shutdown();
    EXPECT_EQ(SaveFile(), R"({"DataLevels":{"CurrentLevel":1,"CountFinishLevel":0},"CountCoin":13})")
        << "the main scene's container goes first at shutdown; the factory saves as it is disposed";
}

// A level whose canvas holds one child with two views, and a view one level deeper.
TEST_F(LevelFlow, AdaptersGoToEveryViewOfTheCanvassDirectChildrenOnly) {
    Start();  // the real content first, then level 1 replaced and rebuilt
    // The numbers in the text are ids by which components refer to each other. "Two Views" is a
    // direct child of the canvas and carries both WindowGameplay and WindowLose; "Deep" carries
    // WindowWin, with "Holder" between it and the canvas.
    std::ofstream(content / "Levels" / "Level 1.prefab.json", std::ios::trunc) << R"({"objects": [
      {"id": 1, "name": "Level 1", "components": [
        {"type": "GameController", "_toiletRollsController": 3, "_inputHandler": 4, "_canvas": 5,
         "_windowsController": 6}, {"type": "InputHandler", "id": 4}]},
      {"id": 2, "name": "Rolls", "parent": 1, "components": [{"type": "ToiletRollsController", "id": 3}]},
      {"id": 5, "name": "Canvas", "parent": 1, "components": [
        {"type": "Canvas"}, {"type": "WindowsController", "id": 6, "_baseWindows": [8]}]},
      {"id": 7, "name": "Two Views", "parent": 5, "components": [
        {"type": "Button", "id": 10}, {"type": "Text", "id": 11}, {"type": "CanvasGroup", "id": 16},
        {"type": "AnimationWindowFade", "id": 17, "_target": 16},
        {"type": "WindowGameplay", "id": 8, "_buttonReload": 10, "_textCurrentLevel": 11,
         "_animationWindow": {"_animationWindows": [17]}},
        {"type": "WindowLose", "id": 9, "_windowType": "Lose", "_buttonRetry": 10,
         "_animationWindow": {"_animationWindows": [17]}}]},
      {"id": 12, "name": "Holder", "parent": 5},
      {"id": 13, "name": "Deep", "parent": 12, "components": [
        {"type": "Button", "id": 14}, {"type": "Text", "id": 18},
        {"type": "WindowWin", "id": 15, "_windowType": "Win", "_buttonNext": 14,
         "_animationWindow": {"_animationWindows": [17]}, "_prefabCoinSpawn": "UI/Coin Icon.prefab",
         "_transformCoinOnLevel": 13, "_transformCoin": 13, "_textCountCoinOnLevel": 18, "_textCountCoin": 18}]}
    ]})";
    Factory().Cleanup();  // forget the cached template, so the file is read again
    Factory().NextLevel();
    ASSERT_TRUE(StepUntil([&] { return !Factory().IsBuilding(); }));
    Engine::SceneObject& canvas = Controller().Canvas();
    // Both views sit on the same object, so handing an adapter to just the first view found on
    // each child would fail one of these two checks.
    EXPECT_NE(canvas.ChildAt(0).GetComponent<UI::Windows::Gameplay::WindowGameplay>()->Adapter(), nullptr);
    EXPECT_NE(canvas.ChildAt(0).GetComponent<UI::Windows::Lose::WindowLose>()->Adapter(), nullptr);
    // The second child is the holder and its first child the deep view, which has to stay without
    // an adapter.
    EXPECT_EQ(canvas.ChildAt(1).ChildAt(0).GetComponent<UI::Windows::Win::WindowWin>()->Adapter(), nullptr);
    EXPECT_EQ(canvas.ChildAt(0).GetComponent<Engine::Text>()->GetText(), "Level 1");
}

// The next-level rule on the real templates: in order until every authored level has been won,
// then never a tutorial, and never the level just won unless only one level is left to draw.
struct Rule {
    // The number of levels, numbered from 1.
    int Total;
    // The levels that may be played in order but are never drawn.
    std::vector<int> Tutorials;
};

// Built on the fixture, so each rule runs in a world of its own with its own copy of the content.
class NextLevelRule : public LevelFlow, public ::testing::WithParamInterface<Rule> {};

TEST_P(NextLevelRule, HoldsForFortyWins) {
    const Rule rule = GetParam();
    // Joins the numbers into a JSON list: {1, 2} becomes "1,2", and an empty list leaves the
    // brackets empty.
    std::string tutorials;
    for (int t : rule.Tutorials) {
        if (!tutorials.empty()) {
            tutorials.push_back(',');
        }
        tutorials.append(std::to_string(t));
    }
    Start(R"({"LevelsWithTutorial": [)" + tutorials + R"(], "TotalLevels": )" + std::to_string(rule.Total) +
          "}");
    // 3 levels less 2 tutorials leave one to draw, and so does 1 less 0; 5 less 2 leave three.
    const bool onlyOne = rule.Total - static_cast<int>(rule.Tutorials.size()) == 1;
    std::set<int> drawn;
    for (int win = 1; win <= 40; ++win) {
        const int before = Progress().DataLevels->CurrentLevel;
        // Calls the rule directly, as the controller does at a win, without building a level each
        // time, so forty wins take no frames.
        Factory().IncreaseLevelOrRandomLevel();
        const int now = Progress().DataLevels->CurrentLevel;
        ASSERT_EQ(Progress().DataLevels->CountFinishLevel, win);
        if (rule.Total == 1) {
            // With a single level there is nowhere to go, so it is repeated from the first win on.
            ASSERT_EQ(now, 1);
        } else if (win < rule.Total) {
            // With five levels, wins 1 to 4 lead to levels 2 to 5, and win 5 is the first to be
            // drawn.
            ASSERT_EQ(now, before + 1) << "win " << win;
        } else {
            ASSERT_GE(now, 1);
            ASSERT_LE(now, rule.Total);
            ASSERT_EQ(std::count(rule.Tutorials.begin(), rule.Tutorials.end(), now), 0) << "win " << win;
            if (onlyOne) {
                // The one level left has to follow itself; with the rule of three levels that is
                // level 3 again and again.
                ASSERT_EQ(now, before);
            } else {
                ASSERT_NE(now, before) << "win " << win;
            }
            drawn.insert(now);
        }
    }
    if (rule.Total == 5) {
        // Wins 5 to 40 make 36 draws among three levels, enough for each to turn up.
        EXPECT_EQ(drawn, (std::set<int>{3, 4, 5})) << "every allowed level comes up";
    }
    Factory().NextLevel();
    ASSERT_TRUE(StepUntil([&] { return !Factory().IsBuilding(); }));
    // Forty wins and the one being played make 41, while the root is still named after the
    // template that was drawn.
    EXPECT_EQ(Controller().CurrentLevel(), 41) << "the shown number counts wins, not templates";
    EXPECT_EQ(Levels(),
              std::vector<std::string>{"Level " + std::to_string(Progress().DataLevels->CurrentLevel)});
}

// The name of each run comes from its Total, and names in a suite must be unique, so two rules may
// not share one.
INSTANTIATE_TEST_SUITE_P(Data, NextLevelRule,
                         ::testing::Values(Rule{1, {}}, Rule{5, {1, 2}}, Rule{3, {1, 2}}),
                         [](const auto& info) { return "Total" + std::to_string(info.param.Total); });

// Saves edited by hand, left by an older level set, or at the ends of the 32-bit range: each one
// reaches play with a level that exists and counters in range, and a win after it stays so.
struct SaveCase {
    // Becomes part of the test's name, so it may hold letters, digits and underscores alone.
    const char* Name;
    // Written to the save file as it stands, before the game starts.
    const char* Text;
    int Level;  // the level built; 0: any level that is not a tutorial
    int Won;    // CountFinishLevel after start-up
    int Coins;  // CountCoin after start-up
};

// Built on the fixture, so each save is read by a freshly started game with a temporary directory
// of its own.
class HostileSave : public LevelFlow, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(HostileSave, ReachesPlayWithALevelThatExistsAndCountersInRange) {
    const SaveCase c = GetParam();
    Start({}, c.Text);
    const int total = ContentLevels;
    const int level = Progress().DataLevels->CurrentLevel;
    if (c.Level > 0) {
        EXPECT_EQ(level, c.Level);
    } else {
        EXPECT_GE(level, 3) << "a random level is never a tutorial";
        EXPECT_LE(level, total);
    }
    EXPECT_EQ(Levels(), std::vector<std::string>{"Level " + std::to_string(level)});
    EXPECT_EQ(Progress().DataLevels->CountFinishLevel, c.Won);
    EXPECT_EQ(Progress().CountCoin, c.Coins);

    StepSeconds(0.5f);
    // With 2147483646 coins in the bank two more would go one past the largest 32-bit number, so
    // this case tests the limit at the win as well as at loading.
    Controller().AddCoin(2);
    Controller().Win();
    const Data::DataGame after = Progress();
    EXPECT_GE(after.DataLevels->CurrentLevel, 1);
    EXPECT_LE(after.DataLevels->CurrentLevel, total) << "a win never walks past the last level";
    // Where the count is already 2147483647, one more win has to leave it there; wrapped around it
    // would be negative and fail.
    EXPECT_GE(after.DataLevels->CountFinishLevel, c.Won) << "the count stops at the top, never wraps";
    EXPECT_GE(after.CountCoin, c.Coins);
    Factory().NextLevel();
    ASSERT_TRUE(StepUntil([&] { return !Factory().IsBuilding(); }));
    EXPECT_EQ(Levels(), std::vector<std::string>{"Level " + std::to_string(after.DataLevels->CurrentLevel)});
    // The shown number is one more than the wins, so it could overflow even when the count itself
    // has stopped at the top.
    EXPECT_GE(Controller().CurrentLevel(), 1) << "the shown number never wraps to a negative one";
}

// A level outside 1 to 50 is replaced by the one after the finished levels: four wins give level
// 5, none give level 1. With 51 wins there is no such level, so one is drawn. A level inside the
// range is kept even if the count does not fit it, as with level 50 and no wins. Coins above
// 2147483647 are held at that number, and a count left out of the file reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Saves, HostileSave,
    ::testing::Values(
        SaveCase{"LevelZero", R"({"DataLevels":{"CurrentLevel":0,"CountFinishLevel":4},"CountCoin":1})", 5, 4,
                 1},
        SaveCase{"LevelNegative", R"({"DataLevels":{"CurrentLevel":-5,"CountFinishLevel":4},"CountCoin":1})",
                 5, 4, 1},
        SaveCase{"OnePastTheLastLevelAfterFourWins",
                 R"({"DataLevels":{"CurrentLevel":51,"CountFinishLevel":4},"CountCoin":1})", 5, 4, 1},
        SaveCase{"Level999AfterEveryLevel",
                 R"({"DataLevels":{"CurrentLevel":999,"CountFinishLevel":51},"CountCoin":1})", 0, 51, 1},
        SaveCase{"LevelAtTheTopOf32Bits",
                 R"({"DataLevels":{"CurrentLevel":2147483647,"CountFinishLevel":0},"CountCoin":0})", 1, 0, 0},
        SaveCase{"LastLevelWithNoWins",
                 R"({"DataLevels":{"CurrentLevel":50,"CountFinishLevel":0},"CountCoin":0})", 50, 0, 0},
        SaveCase{"NineWithNoCount", R"({"DataLevels":{"CurrentLevel":9}})", 9, 0, 0},
        SaveCase{"WinsAtTheTop",
                 R"({"DataLevels":{"CurrentLevel":7,"CountFinishLevel":2147483647},"CountCoin":5})", 7,
                 2147483647, 5},
        SaveCase{"CoinsAbove32Bits",
                 R"({"DataLevels":{"CurrentLevel":4,"CountFinishLevel":3},"CountCoin":3000000000})", 4, 3,
                 2147483647},
        SaveCase{"CoinsAtTheTopOf64Bits",
                 R"({"DataLevels":{"CurrentLevel":4,"CountFinishLevel":3},"CountCoin":18446744073709551615})",
                 4, 3, 2147483647},
        SaveCase{"TwoCoinsBelowTheTop",
                 R"({"DataLevels":{"CurrentLevel":4,"CountFinishLevel":3},"CountCoin":2147483646})", 4, 3,
                 2147483646}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LevelFlow, TheLastLevelWithNoWinsGoesToTheDrawNotPastTheEnd) {
    Start({}, R"({"DataLevels":{"CurrentLevel":50,"CountFinishLevel":0},"CountCoin":0})");
    Factory().IncreaseLevelOrRandomLevel();
    EXPECT_EQ(Progress().DataLevels->CountFinishLevel, 1);
    // One win is far below fifty, so a rule that looked at the number of wins alone would step on
    // to level 51. The draw must not give level 50 again either, as that was just won.
    EXPECT_NE(Progress().DataLevels->CurrentLevel, ContentLevels);
    EXPECT_GE(Progress().DataLevels->CurrentLevel, 3);
}

TEST_F(LevelFlow, ALevelThatCannotBeBuiltIsReplacedByTheNextThatCan) {
    // Called before Start, so the copy is made here and Start finds it already in place with both
    // templates broken.
    BreakLevel(3);
    BreakLevel(4);
    Start({}, R"({"DataLevels":{"CurrentLevel":3,"CountFinishLevel":2},"CountCoin":0})");
    // Level 3 fails, then level 4, and level 5 is built; the single name also shows that the
    // failed attempts left no root behind.
    EXPECT_EQ(Levels(), std::vector<std::string>{"Level 5"});
    EXPECT_EQ(Progress().DataLevels->CurrentLevel, 5) << "the save follows the level played";
    EXPECT_TRUE(tw.Log().Contains("Level 3 cannot be built", "level 4 is played instead"));
    EXPECT_TRUE(tw.Log().Contains("Level 4 cannot be built", "level 5 is played instead"));
    EXPECT_FALSE(tw->GetApplication().FatalError().has_value());
    EXPECT_TRUE(tw->GetApplication().IsReady());
}

TEST_F(LevelFlow, WhenNoLevelCanBeBuiltTheApplicationHearsItAsFatal) {
    for (int level = 1; level <= ContentLevels; ++level) {
        BreakLevel(level);
    }
    // Repeats the steps of Start by hand, because Start expects the game loop to be reached and
    // here it never is.
    CopyContent();
    tw->GetApplication().SetContentPath(content);
    tw->GetApplication().SetPersistentDataPath(tw.TempDir() / "data");
    assets = &Engine::AssetSystem::AddTo(tw.World());
    App::GameSetup::RegisterTypes(tw.World(), *assets);
    App::GameSetup::InstallServices(tw.World());
    assets->LoadScene(App::GameSetup::FirstScene(tw.World()));
    // The error arrives after the levels have been tried in turn, some frames after the scene was
    // loaded.
    ASSERT_TRUE(StepUntil([&] { return tw->GetApplication().FatalError().has_value(); }));
    EXPECT_NE(tw->GetApplication().FatalError()->find("no level can be built"), std::string::npos);
    EXPECT_FALSE(tw->GetApplication().IsReady());
    EXPECT_TRUE(Levels().empty()) << "no half-built level is left behind";
}

TEST_F(LevelFlow, ReloadingATutorialLevelStartsItsTutorialAgainFromTheFirstStep) {
    Start({}, R"({"DataLevels":{"CurrentLevel":2,"CountFinishLevel":1},"CountCoin":0})");
    StepSeconds(0.5f);
    // Both lambdas go through Controller() on each call, so after the reload they find the objects
    // of the new level.
    const auto tutorialOf = [&] {
        return Controller().GetObject().GetComponentInChildren<Gameplay::Tutorial::BaseTutorial>();
    };
    const auto rollsOf = [&] {
        return Controller()
            .GetObject()
            .GetComponentInChildren<Gameplay::BaseToiletRoll::ToiletRollsController>()
            ->ToiletRolls();
    };
    ASSERT_NE(tutorialOf(), nullptr);
    // Calls the roll's handler directly, so the step does not depend on where the roll lies on the
    // screen.
    rollsOf()[1]->ClickHandler();  // the top roll: step 1 is over, the bottom roll is free
    // Steps count from 0, so 1 is the second step.
    ASSERT_EQ(tutorialOf()->CurrentStep(), 1);
    ASSERT_TRUE(rollsOf()[0]->IsActiveClick());

    Press(ButtonOf(Window<UI::Windows::Gameplay::WindowGameplay>(), "Reload Button"));
    ASSERT_TRUE(StepUntil([&] { return !Factory().IsBuilding(); }));
    // Looked up again, because the earlier tutorial went with the old level.
    auto* tutorial = tutorialOf();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->CurrentStep(), 0);
    // Before the reload this roll was free, so being blocked shows that the new tutorial has set
    // up its first step and inherited nothing.
    EXPECT_FALSE(rollsOf()[0]->IsActiveClick()) << "the bottom roll is blocked again";
    EXPECT_TRUE(rollsOf()[1]->IsActiveClick());
    EXPECT_FALSE(rollsOf()[1]->IsRolling()) << "the top roll rests where the template puts it";
    EXPECT_TRUE(tutorial->CurrentStepTutorial()->ParentStep()->ActiveSelf()) << "its pointer shows";
}

}  // namespace
