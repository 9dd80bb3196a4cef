// The game's windows before their adapters exist: hooks and clicks are dropped, not failures.

#include "UI/Windows/Gameplay/WindowGameplay.h"
#include "UI/Windows/Lose/WindowLose.h"
#include "UI/Windows/Win/WindowWin.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/game/Gameplay/BaseToiletRoll/RollTestKit.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(GameWindows, HooksAndClicksBeforeTheAdapterAreIgnored) {
    Testing::TestWorld tw;
    Engine::SceneObject& o = tw->CreateObject("Window");
    // The object stays inactive while it is put together, so the windows do not wake before their
    // button and text fields are filled in.
    o.SetActive(false);
    auto& button = o.AddComponent<Engine::Button>();
    auto& text = o.AddComponent<Engine::Text>();
    auto& gameplay = o.AddComponent<UI::Windows::Gameplay::WindowGameplay>();
    auto& lose = o.AddComponent<UI::Windows::Lose::WindowLose>();
    auto& win = o.AddComponent<UI::Windows::Win::WindowWin>();
    RollTesting::FieldSetter::Apply(gameplay, {{"_buttonReload", &button}, {"_textCurrentLevel", &text}});
    RollTesting::FieldSetter::Apply(lose, {{"_buttonRetry", &button}});
    RollTesting::FieldSetter::Apply(win, {{"_buttonNext", &button}});
    o.SetActive(true);  // wakes the windows: each registers on the button
    // The three windows share one button, so the single click raised below reaches all of them
    // while none has an adapter.
    EXPECT_EQ(button.Click.SubscriberCount(), 3u);
    for (UI::Windows::BaseWindow* w :
         std::initializer_list<UI::Windows::BaseWindow*>{&gameplay, &lose, &win}) {
        w->WindowShowed();
        w->WindowClosed();
    }
    button.Click.Raise();
    tw.Step();
    // The log is checked after a frame has run, so an error logged by a hook, by the click or
    // during that step would show up here.
    EXPECT_FALSE(tw.Log().Contains("error"));
    gameplay.SetCurrentLevel(12);
    EXPECT_EQ(text.GetText(), "Level 12");
}

}  // namespace
