// The loading curtain's fades: timing, touch catching, and fades that interrupt each other.

#include "Infrastructure/LoadingCurtain.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Sets the curtain's authored fields the way content does, through its field description.
class Author final : public Engine::IgnoringFieldVisitor {
public:
    Engine::CanvasGroup* Group = nullptr;
    float Duration = 0.0f;
    // Fields are matched by name, and any float field with another name keeps the value it already
    // had. If the curtain renamed its field, nothing here would fail; the fade would simply run
    // with some other duration.
    void Value(std::string_view n, float& v) override {
        if (n == "_durationFade") {
            v = Duration;
        }
    }
    // Assign reports whether the slot took the component, so a refused reference fails here and
    // not later as a puzzling opacity.
    void Reference(std::string_view n, Engine::RefSlot& slot) override {
        if (n == "_curtain") {
            EXPECT_TRUE(slot.Assign(Group));
        }
    }
};

// Each step lasts 0.25 seconds, so a fade of one second needs four steps. Both pointers stay null
// until Make has run, and they point at components that belong to an object of the world.
struct CurtainFixture : ::testing::Test {
    Testing::TestWorld tw{0.25f};
    Engine::CanvasGroup* group = nullptr;
    Infrastructure::LoadingCurtain* curtain = nullptr;

    // Must be called before the curtain or the group is touched. The group gets its opacity first,
    // and the two fields are written before the first frame runs with the curtain in place.
    void Make(float duration, float startAlpha) {
        Engine::SceneObject& o = tw->CreateObject("Curtain");
        group = &o.AddComponent<Engine::CanvasGroup>();
        group->SetAlpha(startAlpha);
        curtain = &o.AddComponent<Infrastructure::LoadingCurtain>();
        Author author;
        author.Group = group;
        author.Duration = duration;
        curtain->VisitFields(author);
        // The game fades during frames; one frame first gives "the last frame" a length.
        tw.Step();
    }
};

TEST_F(CurtainFixture, FadeInTakesItsDurationAndReachesTheTargetExactly) {
    Make(1.0f, 0.0f);
    curtain->Show();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f) << "the first step leaves the opacity where it was";
    EXPECT_TRUE(group->CatchesTouches());
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
        tw.Step();
        seen.push_back(group->Alpha());
    }
    // The comparison is exact because multiples of 0.25 have exact float values. The fifth sample
    // shows that the opacity stays at 1 once the fade is over.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f}));
}

TEST_F(CurtainFixture, ZeroDurationSetsTheTargetInsideTheCall) {
    Make(0.0f, 1.0f);
    // No step follows the call, so a fade that waited for the next frame would still show an
    // opacity of 1.
    curtain->Hide();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(group->CatchesTouches());
}

TEST_F(CurtainFixture, HideInTheMiddleOfAFadeInStartsFromThereAndLastsTheFullDuration) {
    Make(1.0f, 0.0f);
    curtain->Show();
    tw.Step(2);
    ASSERT_FLOAT_EQ(group->Alpha(), 0.5f);
    curtain->Hide();
    EXPECT_FALSE(group->CatchesTouches()) << "a fade-out lets touches through at its start";
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    // The new fade goes from 0.5 to 0 over a whole second, so after two steps it stands at 0.5 *
    // (1 - 0.5) = 0.25. A fade at constant speed would already have reached 0.
    tw.Step(2);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.25f) << "half of the way down after half of the duration";
    tw.Step(2);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
}

TEST_F(CurtainFixture, ShowWhileShownStaysUpAndHideThenShowInOneFrameChangesNothing) {
    Make(1.0f, 1.0f);
    curtain->Show();
    tw.Step(2);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(group->CatchesTouches());
    curtain->Hide();
    curtain->Show();
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(group->CatchesTouches());
    // Five steps are 1.25 seconds, longer than the fade, so a fade-out left running by Hide would
    // have lowered the opacity by now.
    tw.Step(5);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
}

class NoDrawing final : public Engine::IRenderBackend {
public:
    void Draw(const Engine::RenderFrame& /*frame*/, Engine::TextureLoader& /*textures*/) override {}
    Engine::Image ReadPixels(int /*width*/, int /*height*/) override { return {}; }
    std::string Description() const override { return "nothing"; }
};

// What the curtain fades over is held still: a fade-out from the opaque curtain from its first
// step until its end or the first touch, a fade-in from the step it hides half of the scene until
// its end. Each fade holds anew; a curtain with nothing to fade over holds nothing.
TEST_F(CurtainFixture, HoldsTheSceneForAFadeAndLetsGoAtItsEndOrAtATouchOfAFadeOut) {
    Engine::Renderer& renderer = Engine::Renderer::Install(tw.World(), std::make_unique<NoDrawing>());
    Make(1.0f, 0.0f);
    curtain->Hide();
    EXPECT_FALSE(renderer.SceneHeld()) << "a fade-out with nothing to fade";
    curtain->Show();
    tw.Step();
    EXPECT_FALSE(renderer.SceneHeld()) << "a quarter of the way up: the scene still moves";
    tw.Step(2);
    const std::uint64_t fadeIn = renderer.LastFrame().HoldScene;
    EXPECT_TRUE(renderer.SceneHeld());
    EXPECT_NE(fadeIn, 0u) << "from half of the way up";
    Engine::Input::Of(tw.World()).PointerDown(0, {10.0f, 10.0f});
    tw.Step();
    ASSERT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_FALSE(renderer.SceneHeld()) << "the fade is over (a touch a fade-in catches changes nothing)";
    Engine::Input::Of(tw.World()).PointerUp(0, {10.0f, 10.0f});
    tw.Step(2);  // the frame a touch ends in still has it

    curtain->Show();
    EXPECT_FALSE(renderer.SceneHeld()) << "an opaque curtain staying opaque holds nothing";
    curtain->Hide();
    EXPECT_TRUE(renderer.SceneHeld()) << "from the first step of a fade-out from opaque";
    tw.Step();
    EXPECT_NE(renderer.LastFrame().HoldScene, fadeIn) << "a hold of its own";
    Engine::Input::Of(tw.World()).PointerDown(0, {10.0f, 10.0f});
    tw.Step();
    EXPECT_FALSE(renderer.SceneHeld()) << "a touch lets go of a fade-out's still";
    Engine::Input::Of(tw.World()).PointerUp(0, {10.0f, 10.0f});
    tw.Step();
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_FALSE(renderer.SceneHeld()) << "for the rest of that fade";

    curtain->Show();
    tw.Step(2);
    EXPECT_TRUE(renderer.SceneHeld());
    curtain->GetObject().SetActive(false);
    EXPECT_FALSE(renderer.SceneHeld()) << "a curtain switched off mid-fade holds nothing";
}

TEST_F(CurtainFixture, SurvivesSceneChanges) {
    // A scene is opened before the curtain is made, so that ReplaceScenes has one to replace.
    tw->CreateScene("Initial");
    Make(1.0f, 0.0f);
    tw->ReplaceScenes("Main");
    tw.Step();
    EXPECT_EQ(curtain->GetObject().GetScene(), &tw->PersistentScene());
}

}  // namespace
