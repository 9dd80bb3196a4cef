// A tutorial's steps in code, over rolls built in code: what a waiting step blocks and keeps
// clickable, what finishes it, its guidance and panel, and the rolls after the last step.

#include "Gameplay/Tutorial/Steps/StepTutorialWaitClick.h"
#include "Gameplay/Tutorial/TutorialLevel.h"
#include "tests/game/Gameplay/BaseToiletRoll/RollFixture.h"

#include "engine/ui/CanvasGroup.h"

namespace {

using Gameplay::Tutorial::Steps::StepTutorialWaitClick;
using RollTesting::RollRig;

// Describes one step for Wake, which turns a list of these into a tutorial over rolls A, B and C.
// The tests then tap rolls directly and check at once, since a tap on the target finishes its step
// and starts the next inside the same call. World time is stepped for what needs it: panel fades,
// rolls running to their end and contacts. A null Target or a false Panel leaves that field of the
// step null.
struct StepSetup {
    RollRig* Target = nullptr;
    std::vector<RollRig*> Blocked;
    bool Panel = true;
};

// Rolls "A" and "B" side by side on the table and "C" further off, none in another's way; a
// tutorial whose steps are described by StepSetups.
class TutorialFixture : public RollTesting::RollFixture {
protected:
    static constexpr float FadeOn = 0.2f;
    static constexpr float FadeOff = 0.4f;

    std::unique_ptr<RollRig> A, B, C;
    Gameplay::Tutorial::TutorialLevel* Tutorial = nullptr;
    // Steps, Guidance and Panels run in parallel: index i in each belongs to setups[i], which is
    // why a step without a panel still adds a nullptr.
    std::vector<StepTutorialWaitClick*> Steps;
    std::vector<Engine::SceneObject*> Guidance;
    std::vector<Engine::CanvasGroup*> Panels;  // nullptr for a step without one

    void SetUp() override {
        RollFixture::SetUp();
        A = Add({.Name = "A", .Position = {-3, 0, 0}});
        B = Add({.Name = "B", .Position = {0, 0, 0}});
        C = Add({.Name = "C", .Position = {3, 0, 0}});
        // The rolls are already live when a test calls Wake, so a step can block and release them
        // as it starts.
        Begin();
    }

    // Builds the tutorial switched off, then switches it on: it wakes as a level instance's does.
    void Wake(const std::vector<StepSetup>& setups) {
        Engine::SceneObject& object = Level->CreateChild("Tutorial");
        object.SetActive(false);
        Tutorial = &object.AddComponent<Gameplay::Tutorial::TutorialLevel>();
        std::vector<Engine::Trackable*> steps;
        for (std::size_t i = 0; i < setups.size(); ++i) {
            Engine::SceneObject& stepObject = object.CreateChild("Step " + std::to_string(i + 1));
            auto& step = stepObject.AddComponent<StepTutorialWaitClick>();
            Engine::SceneObject& guidance = stepObject.CreateChild("Pointer");
            // Guidance and panel start switched off, the panel also at alpha 0, so finding them on
            // later proves that the step did it.
            guidance.SetActive(false);
            Engine::CanvasGroup* panel = nullptr;
            if (setups[i].Panel) {
                Engine::SceneObject& panelObject = Level->CreateChild("Panel " + std::to_string(i + 1));
                panel = &panelObject.AddComponent<Engine::CanvasGroup>();
                panel->SetAlpha(0.0f);
                panelObject.SetActive(false);
            }
            std::vector<Engine::Trackable*> blocked;
            for (RollRig* roll : setups[i].Blocked) {
                blocked.push_back(roll->Roll);
            }
            RollTesting::FieldSetter::Apply(
                step, {{"_parentStep", &guidance},
                       {"_additionalUI", panel},
                       {"_durationFadeOn", FadeOn},
                       {"_durationFadeOff", FadeOff},
                       {"_disabledObjects", blocked},
                       {"_target", setups[i].Target != nullptr ? setups[i].Target->Roll : nullptr}});
            steps.push_back(&step);
            Steps.push_back(&step);
            Guidance.push_back(&guidance);
            Panels.push_back(panel);
        }
        // The order of this list is the order of play. It must be set before the object is
        // switched on, because waking starts the first step.
        RollTesting::FieldSetter::Apply(*Tutorial, {{"_steps", steps}});
        object.SetActive(true);
    }

    static bool Clickable(const RollRig& roll) { return roll.Roll->IsActiveClick(); }
};

TEST_F(TutorialFixture, WakingStartsTheFirstStepOnly) {
    Wake({{.Target = A.get(), .Blocked = {B.get(), C.get()}}, {.Target = B.get(), .Blocked = {C.get()}}});
    EXPECT_EQ(Tutorial->CurrentStep(), 0);
    EXPECT_TRUE(Steps[0]->IsWaiting());
    EXPECT_FALSE(Steps[1]->IsWaiting());
    EXPECT_TRUE(Guidance[0]->ActiveSelf());
    EXPECT_FALSE(Guidance[1]->ActiveSelf());
    EXPECT_TRUE(Clickable(*A));
    EXPECT_FALSE(Clickable(*B));
    EXPECT_FALSE(Clickable(*C));
    EXPECT_TRUE(Panels[0]->GetObject().ActiveSelf());
    EXPECT_FALSE(Panels[1]->GetObject().ActiveSelf());
    // The panel is switched on at once but its alpha takes 0.2 s to rise; the extra 0.05 s clears
    // the last frame of the fade.
    W.StepSeconds(FadeOn + 0.05f);
    EXPECT_FLOAT_EQ(Panels[0]->Alpha(), 1.0f) << "the panel has faded in";
}

TEST_F(TutorialFixture, ATargetThatIsAlsoBlockedStillFinishesTheStepWithItsTap) {
    Wake({{.Target = A.get(), .Blocked = {A.get(), B.get(), C.get()}},
          {.Target = B.get(), .Blocked = {A.get()}}});
    // Being the target outweighs being in the step's own blocked list; otherwise this step could
    // not be finished.
    EXPECT_TRUE(Clickable(*A));
    A->Roll->ClickHandler();
    EXPECT_TRUE(A->Roll->IsRolling()) << "the tap reached the animation first";
    EXPECT_EQ(A->Clicks, 1);
    EXPECT_EQ(Tutorial->CurrentStep(), 1);
    EXPECT_FALSE(Guidance[0]->ActiveSelf());
    EXPECT_TRUE(Guidance[1]->ActiveSelf());
    // The next step's rules hold from the same call on: A is blocked again, B and C are free.
    EXPECT_FALSE(Clickable(*A));
    EXPECT_TRUE(Clickable(*B));
    EXPECT_TRUE(Clickable(*C));
}

TEST_F(TutorialFixture, TappingABlockedRollDoesNothingAndTheStepKeepsWaiting) {
    Wake({{.Target = A.get(), .Blocked = {B.get()}}});
    B->Roll->ClickHandler();
    // Ten frames give a roll that had wrongly started time to show it.
    W.Step(10);
    EXPECT_FALSE(B->Roll->IsRolling());
    EXPECT_EQ(B->Animator->Speed(), 0.0f);
    EXPECT_EQ(B->Clicks, 0) << "no click event";
    EXPECT_TRUE(Steps[0]->IsWaiting());
    EXPECT_EQ(Tutorial->CurrentStep(), 0);
}

TEST_F(TutorialFixture, RollsNotNamedStayClickableButDoNotFinishTheStep) {
    Wake({{.Target = A.get(), .Blocked = {B.get()}}});
    // C is neither target nor blocked: its click is raised as usual, but the step listens for A.
    C->Roll->ClickHandler();
    EXPECT_TRUE(C->Roll->IsRolling());
    EXPECT_EQ(C->Clicks, 1);
    EXPECT_TRUE(Steps[0]->IsWaiting());
    EXPECT_EQ(Tutorial->CurrentStep(), 0);
}

TEST_F(TutorialFixture, AfterTheLastStepEveryRollBehavesNormally) {
    Wake({{.Target = A.get(), .Blocked = {B.get(), C.get()}}, {.Target = B.get(), .Blocked = {C.get()}}});
    A->Roll->ClickHandler();
    // Works without a frame in between because A's tap has already started step 2, which frees B.
    B->Roll->ClickHandler();
    // Past the last step the index equals the count, here 2, so it no longer names a step.
    EXPECT_EQ(Tutorial->CurrentStep(), Tutorial->StepCount());
    EXPECT_TRUE(Tutorial->IsOver());
    EXPECT_FALSE(Guidance[1]->ActiveSelf());
    C->Roll->ClickHandler();
    EXPECT_TRUE(C->Roll->IsRolling()) << "released by the last step";
    A->Roll->ClickHandler();
    EXPECT_FALSE(A->Roll->IsRolling()) << "a second tap sends it back, as without a tutorial";
    EXPECT_EQ(A->Clicks, 2);
    // A was sent back and rests unfinished, so B and C are the two that pay a coin.
    ASSERT_TRUE(StepUntil([&] { return B->Roll->IsFinish() && C->Roll->IsFinish(); }));
    EXPECT_EQ(Game->Coins, 2);
}

TEST_F(TutorialFixture, AStepWithoutAPanelFinishesAndTheNextStartsAsWithOne) {
    Wake({{.Target = A.get(), .Blocked = {B.get()}, .Panel = false},
          {.Target = B.get(), .Blocked = {C.get()}}});
    A->Roll->ClickHandler();
    EXPECT_EQ(Tutorial->CurrentStep(), 1);
    EXPECT_TRUE(Clickable(*B));
    EXPECT_FALSE(Clickable(*C));
    EXPECT_TRUE(Panels[1]->GetObject().ActiveSelf());
    W.StepSeconds(FadeOn + 0.05f);
    EXPECT_FLOAT_EQ(Panels[1]->Alpha(), 1.0f);
}

TEST_F(TutorialFixture, ALaterStepLeavesAnEarlierFadeOutRunningToItsEnd) {
    Wake({{.Target = A.get(), .Blocked = {}},
          {.Target = B.get(), .Blocked = {}},
          {.Target = C.get(), .Blocked = {}}});
    // Lets the first panel reach full alpha, so that a value between 0 and 1 further down can come
    // only from its fade-out.
    W.StepSeconds(FadeOn + 0.05f);
    A->Roll->ClickHandler();  // step 2 starts and fades its own panel in
    W.StepSeconds(FadeOff / 2);
    EXPECT_TRUE(Panels[0]->GetObject().ActiveSelf());
    EXPECT_GT(Panels[0]->Alpha(), 0.0f);
    EXPECT_LT(Panels[0]->Alpha(), 1.0f);
    B->Roll->ClickHandler();  // and step 3, while step 1's panel is still fading out
    // Now 0.45 s after A's tap, past the 0.4 s fade-out, but just 0.25 s after B's, so step 2's
    // panel needs the further wait below.
    W.StepSeconds(FadeOff / 2 + 0.05f);
    EXPECT_FALSE(Panels[0]->GetObject().ActiveSelf()) << "switched off when its fade-out completed";
    EXPECT_FLOAT_EQ(Panels[0]->Alpha(), 0.0f);
    W.StepSeconds(FadeOff);
    EXPECT_FALSE(Panels[1]->GetObject().ActiveSelf());
    EXPECT_TRUE(Panels[2]->GetObject().ActiveSelf());
    EXPECT_FLOAT_EQ(Panels[2]->Alpha(), 1.0f);
}

// Roll "Low" rolls into roll "High", which lies higher, while a step waits for Low.
class TutorialContact : public RollTesting::RollFixture {};

TEST_F(TutorialContact, ABackStepOfTheTargetFinishesItsStepAsATapWould) {
    auto low = Add({.Name = "Low", .Position = {0, 0, 0}});
    auto high = Add({.Name = "High", .Position = {0, 0.5f, 3}});
    Begin();
    // Tapped before the tutorial exists, so this click cannot finish the step. What finishes it is
    // the click that the back-step raises on contact.
    low->Roll->ClickHandler();
    Engine::SceneObject& object = Level->CreateChild("Tutorial");
    object.SetActive(false);
    auto& tutorial = object.AddComponent<Gameplay::Tutorial::TutorialLevel>();
    auto& step = object.CreateChild("Step").AddComponent<StepTutorialWaitClick>();
    RollTesting::FieldSetter::Apply(
        step, {{"_target", low->Roll}, {"_disabledObjects", std::vector<Engine::Trackable*>{high->Roll}}});
    RollTesting::FieldSetter::Apply(tutorial, {{"_steps", std::vector<Engine::Trackable*>{&step}}});
    object.SetActive(true);
    ASSERT_TRUE(StepUntil([&] { return low->Impacts > 0; }, 300));
    EXPECT_FALSE(low->Roll->IsRolling()) << "it backed up";
    EXPECT_TRUE(tutorial.IsOver());
    // High was blocked while the step waited, and is released when the back-step ends it.
    EXPECT_TRUE(high->Roll->IsActiveClick());
}

// NoSteps picks the fault: an empty tutorial, or one step whose target is null. Logged is the text
// that the log must contain.
struct BrokenTutorial {
    const char* Name;
    bool NoSteps;
    const char* Logged;
};

class BrokenTutorials : public TutorialFixture, public ::testing::WithParamInterface<BrokenTutorial> {};

// Faults of content: logged with the object's name, and no roll is left blocked.
TEST_P(BrokenTutorials, AreLoggedAndBlockNothing) {
    if (GetParam().NoSteps) {
        Wake({});
    } else {
        // B and C are listed as blocked on purpose: a step that cannot be finished must not apply
        // its list, or they would stay locked for good.
        Wake({{.Target = nullptr, .Blocked = {B.get(), C.get()}}});
        EXPECT_FALSE(Guidance[0]->ActiveSelf());
        EXPECT_FALSE(Panels[0]->GetObject().ActiveSelf());
    }
    EXPECT_TRUE(W.Log().Contains(GetParam().Logged));
    EXPECT_TRUE(Clickable(*A) && Clickable(*B) && Clickable(*C));
    // Goes beyond the flag: a tap really does set the roll going.
    B->Roll->ClickHandler();
    EXPECT_TRUE(B->Roll->IsRolling());
}

INSTANTIATE_TEST_SUITE_P(Content, BrokenTutorials,
                         ::testing::Values(BrokenTutorial{"NoSteps", true,
                                                          "tutorial 'Tutorial' has no steps"},
                                           BrokenTutorial{"StepWithoutATarget", false,
                                                          "Tutorial step 'Step 1' has no target roll"}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
