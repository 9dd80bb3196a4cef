// Windows switched by type, their show/close animations, and when the hooks fire.

#include "UI/Windows/Animations/AnimationWindowFade.h"
#include "UI/Windows/Animations/AnimationWindowShowScale.h"
#include "UI/Windows/BaseWindow.h"
#include "UI/Windows/WindowsController.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <variant>

namespace {

using UI::Windows::WindowType;

// Sets authored fields by name through a type's field description, the way content does.
class Setter final : public Engine::IgnoringFieldVisitor {
public:
    // Keyed by field name. The stored type must match the field's exactly, or std::get throws: a
    // float field needs a float, not a double. Fields without an entry keep the value they had.
    std::map<std::string, std::variant<float, Engine::Vec3, Engine::Trackable*,
                                       std::vector<Engine::Trackable*>, WindowType>>
        Values;
    void Value(std::string_view n, float& v) override { Take(n, v); }
    void Value(std::string_view n, Engine::Vec3& v) override { Take(n, v); }
    // The visitor sees an enum field as its underlying number, so the WindowType is cast on the
    // way in.
    void Enum(std::string_view n, std::int32_t& v, std::span<const Engine::EnumName>) override {
        if (auto it = Values.find(std::string(n)); it != Values.end()) {
            v = static_cast<std::int32_t>(std::get<WindowType>(it->second));
        }
    }
    // Assign reports whether the slot accepts the object, so a target of the wrong type fails the
    // test here instead of leaving the field unset unnoticed.
    void Reference(std::string_view n, Engine::RefSlot& slot) override {
        if (auto it = Values.find(std::string(n)); it != Values.end()) {
            EXPECT_TRUE(slot.Assign(std::get<Engine::Trackable*>(it->second)));
        }
    }
    // The array is sized first, then each element is visited as if it were a field called "item".
    // A fresh Setter holding just that one value passes it on through Reference, so the key and
    // the name given to VisitElement have to agree.
    void Array(std::string_view n, Engine::ArraySlot& slot) override {
        auto it = Values.find(std::string(n));
        if (it == Values.end()) {
            return;
        }
        auto list = std::get<std::vector<Engine::Trackable*>>(it->second);
        slot.Resize(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            Setter one;
            one.Values["item"] = list[i];
            slot.VisitElement(i, "item", one);
        }
    }

private:
    template <class T>
    void Take(std::string_view n, T& v) {
        if (auto it = Values.find(std::string(n)); it != Values.end()) {
            v = std::get<T>(it->second);
        }
    }
};

class TestWindow final : public UI::Windows::BaseWindow {
public:
    // Must be set before a hook can fire, since both hooks write through it without a check.
    std::vector<std::string>* Journal = nullptr;
    void WindowShowed() override { Journal->push_back(GetObject().Name() + " showed"); }
    void WindowClosed() override { Journal->push_back(GetObject().Name() + " closed"); }
};

struct WindowsFixture : ::testing::Test {
    std::vector<std::string> journal;
    // Frames last 0.1 seconds, so the step counts in these tests read as tenths of a second:
    // Step(3) is 0.3 seconds and outlasts a 0.2 second animation.
    Testing::TestWorld tw{0.1f};

    // A window with a fade of fadeDuration and a scale of scaleDuration, in that order.
    TestWindow& MakeWindow(const std::string& name, WindowType type, float fadeDuration,
                           float scaleDuration) {
        Engine::SceneObject& o = tw->CreateObject(name);
        auto& group = o.AddComponent<Engine::CanvasGroup>();
        auto& fade = o.AddComponent<UI::Windows::Animations::AnimationWindowFade>();
        Setter f;
        f.Values = {{"_duration", fadeDuration}, {"_target", &group}};
        fade.VisitFields(f);
        auto& scale = o.AddComponent<UI::Windows::Animations::AnimationWindowShowScale>();
        Setter s;
        s.Values = {{"_duration", scaleDuration}, {"_target", &o}};
        scale.VisitFields(s);
        // The window is made outside the object so that its journal, type and animation list are
        // complete before it becomes a component.
        auto window = std::make_unique<TestWindow>();
        window->Journal = &journal;
        Setter w;
        w.Values = {{"_windowType", type}};
        window->VisitFields(w);
        // The order matters: the hooks follow the last entry, which is the scale, whichever of the
        // two runs longer.
        window->AnimationWindow().AnimationWindows() = {&fade, &scale};
        // Taken before the move, which empties the pointer but leaves the window at the same
        // address.
        auto& ref = *window;
        o.AddComponent(std::move(window), Engine::HookMaskOf<TestWindow>());
        return ref;
    }

    // The controller is built in a detached tree and gets its window list there, so the list is
    // already filled when it joins the world. The returned reference stays usable after the
    // attach.
    UI::Windows::WindowsController& MakeController(std::vector<Engine::Trackable*> windows) {
        auto detached = Engine::World::CreateDetached("Canvas");
        auto& controller = detached->AddComponent<UI::Windows::WindowsController>();
        Setter c;
        c.Values = {{"_baseWindows", windows}};
        controller.VisitFields(c);
        tw->Attach(std::move(detached));
        return controller;
    }
};

TEST_F(WindowsFixture, TheHookFiresWhenTheLastPieceOfTheListCompletes) {
    TestWindow& gameplay = MakeWindow("Gameplay", WindowType::Gameplay, 0.5f, 0.2f);
    auto& controller = MakeController({&gameplay});
    controller.ShowWindow(WindowType::Gameplay);
    // Two frames make 0.2 seconds: the scale has ended, while the fade still has 0.3 of its 0.5
    // seconds to go.
    tw.Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"Gameplay showed"}))
        << "the short scale is last in the list";
    EXPECT_TRUE(gameplay.AnimationWindow().AnimationWindows()[0]->Sequence().IsAlive())
        << "the fade still runs";
    // Five more frames carry the fade past its end, and it must not add a second report.
    tw.Step(5);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(WindowsFixture, SwitchingClosesTheCurrentWindowAndShowsTheNextInTheSameFrame) {
    TestWindow& gameplay = MakeWindow("Gameplay", WindowType::Gameplay, 0.2f, 0.2f);
    TestWindow& win = MakeWindow("Win", WindowType::Win, 0.2f, 0.2f);
    auto& controller = MakeController({&gameplay, &win});
    controller.ShowWindow(WindowType::Gameplay);
    tw.Step(3);
    controller.ShowWindow(WindowType::Win);
    // The current window changes within the call, before either animation has run a frame.
    EXPECT_EQ(controller.CurrentWindow(), &win);
    tw.Step(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"Gameplay showed", "Gameplay closed", "Win showed"}));
    // A closed window ends fully transparent and scaled to nothing.
    EXPECT_FLOAT_EQ(gameplay.GetObject().GetComponent<Engine::CanvasGroup>()->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(gameplay.GetObject().GetTransform().LocalScale().x, 0.0f);
}

TEST_F(WindowsFixture, ShowingTheCurrentWindowAgainReportsOnlyTheShow) {
    TestWindow& gameplay = MakeWindow("Gameplay", WindowType::Gameplay, 0.2f, 0.2f);
    auto& controller = MakeController({&gameplay});
    controller.ShowWindow(WindowType::Gameplay);
    tw.Step(3);
    journal.clear();
    // Switching closes the current window and then shows the requested one. Here they are the
    // same, so the new show cancels the close before it can report.
    controller.ShowWindow(WindowType::Gameplay);
    tw.Step(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"Gameplay showed"})) << "the show killed the close";
}

// The hooks are fired by an animation completing, so with an empty list neither Show nor Close has
// anything to trigger them.
TEST_F(WindowsFixture, AWindowWithoutAnimationsNeverReports) {
    Engine::SceneObject& o = tw->CreateObject("Bare");
    auto bare = std::make_unique<TestWindow>();
    bare->Journal = &journal;
    auto& window = *bare;
    o.AddComponent(std::move(bare), Engine::HookMaskOf<TestWindow>());
    window.Show();
    window.Close();
    tw.Step(5);
    EXPECT_TRUE(journal.empty());
}

TEST_F(WindowsFixture, DestroyingTheWindowKillsItsAnimationsSilently) {
    TestWindow& gameplay = MakeWindow("Gameplay", WindowType::Gameplay, 0.3f, 0.3f);
    auto& controller = MakeController({&gameplay});
    controller.ShowWindow(WindowType::Gameplay);
    // No frame has run since the show, so both animations are still pending when their window
    // goes. The ten frames below last a full second, well beyond their 0.3.
    tw->Destroy(gameplay.GetObject());
    tw.Step(10);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Engine::Tween::TweenSystem::Of(tw.World()).RunningCount(), 0u);
}

TEST_F(WindowsFixture, ContentFaultsFailWhereTheyAreUsed) {
    TestWindow& a = MakeWindow("A", WindowType::Win, 0.1f, 0.1f);
    TestWindow& b = MakeWindow("B", WindowType::Win, 0.1f, 0.1f);
    // Built only for the message it logs. That message gives the type as a number, and 0 stands
    // for Win here.
    MakeController({&a, &b});
    EXPECT_TRUE(tw.Log().Contains("two windows of type 0"));

    TestWindow& gameplay = MakeWindow("Gameplay", WindowType::Gameplay, 0.1f, 0.1f);
    auto& controller = MakeController({&gameplay});
    controller.ShowWindow(WindowType::Gameplay);
    // The switch closes the old window first and looks up the new one second. The exception
    // therefore leaves the current window unchanged but already closing, which the journal
    // confirms once the animation is over.
    EXPECT_THROW(controller.ShowWindow(WindowType::Lose), std::out_of_range);
    EXPECT_EQ(controller.CurrentWindow(), &gameplay) << "the old window stays current";
    tw.Step(3);
    EXPECT_EQ(journal.back(), "Gameplay closed") << "it was told to close before the look-up failed";
}

}  // namespace
