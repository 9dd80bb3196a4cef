// Rolls together: the finish, the win test, coins, and which of two touching rolls backs up.

#include "engine/platform/DesktopHaptics.h"
#include "tests/game/Gameplay/BaseToiletRoll/RollFixture.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

using RollTesting::RollFixture;
using RollTesting::RollSetup;

TEST_F(RollFixture, FinishThrowsTheRollAndPaysOneCoin) {
    auto roll = Add({.StartFrame = 70});
    Begin();
    roll->Roll->ClickHandler();
    ASSERT_TRUE(StepUntil([&] { return roll->Roll->IsFinish(); }));
    EXPECT_FALSE(roll->Body->IsKinematic());
    EXPECT_FALSE(roll->Main->IsTrigger());
    EXPECT_TRUE(roll->Main->Enabled());
    EXPECT_FALSE(roll->Extra->Enabled());
    // Backwards (forward is +z) and upwards, by the authored impulses on a 1 kg body.
    EXPECT_NEAR(roll->Body->Velocity().z, -3.0f, 1e-4f);
    EXPECT_NEAR(roll->Body->Velocity().y, 4.0f, 1e-4f);
    EXPECT_TRUE(roll->CoinModel->ActiveSelf());
    EXPECT_EQ(Game->Coins, 1);
    EXPECT_EQ(Game->WinCalls, 1);
}

TEST_F(RollFixture, WinComesOnceFromTheLastRollWithOneCoinPerRoll) {
    auto a = Add({.Name = "A", .Position = {-3, 0, 0}, .StartFrame = 70});
    auto b = Add({.Name = "B", .Position = {0, 0, 0}, .StartFrame = 40});
    auto c = Add({.Name = "C", .Position = {3, 0, 0}, .StartFrame = 10});
    Begin();
    for (auto* r : {a.get(), b.get(), c.get()}) {
        r->Roll->ClickHandler();
    }
    Game->OnWin = [&] { EXPECT_TRUE(a->Roll->IsFinish() && b->Roll->IsFinish() && c->Roll->IsFinish()); };
    ASSERT_TRUE(StepUntil([&] { return a->Roll->IsFinish(); }));
    EXPECT_EQ(Game->WinCalls, 0);
    ASSERT_TRUE(StepUntil([&] { return c->Roll->IsFinish(); }));
    W.Step(30);
    EXPECT_EQ(Game->WinCalls, 1);
    EXPECT_EQ(Game->CoinsAtFirstWin, 3);
    EXPECT_EQ(Game->Coins, 3);
}

TEST_F(RollFixture, TwoRollsFinishingInOneFrameWinOnceFromTheSecond) {
    auto a = Add({.Name = "A", .Position = {-2, 0, 0}, .StartFrame = 50});
    auto b = Add({.Name = "B", .Position = {2, 0, 0}, .StartFrame = 50});
    Begin();
    a->Roll->ClickHandler();
    b->Roll->ClickHandler();
    int winFrames = 0;
    Game->OnWin = [&] { ++winFrames; };
    ASSERT_TRUE(StepUntil([&] { return a->Roll->IsFinish(); }));
    EXPECT_TRUE(b->Roll->IsFinish());
    EXPECT_EQ(Game->WinCalls, 1);
    EXPECT_EQ(Game->CoinsAtFirstWin, 2);  // the first roll's test saw the second unfinished
}

TEST_F(RollFixture, OnlyDirectChildrenAreGathered) {
    auto direct = Add({.Name = "Direct", .StartFrame = 74});
    Engine::SceneObject& group = Rolls->GetObject().CreateChild("Group");
    auto deep = RollTesting::MakeRoll(group, Data, {.Name = "Deep", .Position = {3, 0, 0}});
    Begin();
    ASSERT_EQ(Rolls->ToiletRolls().size(), 1u);
    direct->Roll->ClickHandler();
    ASSERT_TRUE(StepUntil([&] { return direct->Roll->IsFinish(); }));
    EXPECT_EQ(Game->WinCalls, 1);  // the deeper roll neither holds the win back nor counts
}

TEST_F(RollFixture, EmptyControllerWinsOnEveryTest) {
    Begin();
    Rolls->FinishRolling();
    Rolls->FinishRolling();
    EXPECT_EQ(Game->WinCalls, 2);
}

// Roll "Low" at height 0 runs along +z into roll "High" 3 units ahead.
class Contact : public RollFixture {
protected:
    std::unique_ptr<RollTesting::RollRig> Low, High;
    void Build(float highHeight, float highYaw = 0.0f) {
        Low = Add({.Name = "Low", .Position = {0, 0, 0}});
        High = Add({.Name = "High", .Position = {0, highHeight, 3}, .Yaw = highYaw});
        Begin();
    }
};

TEST_F(Contact, LowerRollRunningIntoAHigherOneBacksUpAndFreezes) {
    Build(0.5f);
    Low->Roll->ClickHandler();
    ASSERT_TRUE(StepUntil([&] { return Low->Impacts > 0; }, 300));
    const float contact = Low->Animation->CurrentStartRollingTime() + 0.02f;
    EXPECT_NEAR(contact, 2.0f / 5.0f, 0.02f);  // the boxes meet when Low's has moved 2 units
    EXPECT_FALSE(Low->Roll->IsRolling());
    ASSERT_TRUE(StepUntil([&] { return Low->Animator->Speed() == 0.0f; }));
    W.Step(60);
    EXPECT_EQ(Low->Impacts, 1);
    EXPECT_EQ(Low->Clicks, 2);  // the tap and the back-step's click
    EXPECT_NEAR(Low->ForwardPosition(), contact - 0.02f, 0.01f);
    EXPECT_EQ(High->Clicks, 0);
    EXPECT_EQ(High->Impacts, 0);
    EXPECT_FALSE(High->Roll->IsRolling());
}

TEST_F(Contact, TheBackStepPlaysThePlatformsMediumImpact) {
    auto& haptics = W->AddModule(std::make_unique<Engine::DesktopHaptics>(W.World()));
    Build(0.5f);
    Low->Roll->SetMediumImpact({});  // no stand-in: the world's haptics play
    Low->Roll->ClickHandler();
    ASSERT_TRUE(StepUntil([&] { return !haptics.Played().empty(); }, 300));
    EXPECT_EQ(haptics.Played(), (std::vector<Engine::HapticPreset>{Engine::HapticPreset::MediumImpact}));
    EXPECT_FALSE(Low->Roll->IsRolling());
}

TEST_F(Contact, HigherRollRunningIntoARestingLowerOneChangesNothing) {
    Build(0.5f, 180.0f);  // High faces Low and rolls over it
    High->Roll->ClickHandler();
    ASSERT_TRUE(StepUntil([&] { return High->Roll->IsFinish(); }));
    EXPECT_EQ(High->Impacts + Low->Impacts, 0);
    EXPECT_EQ(High->Clicks, 1);
    EXPECT_EQ(Low->Clicks, 0);
    EXPECT_FALSE(Low->Roll->IsRolling());
}

TEST_F(Contact, RollsAtTheSameHeightPassThroughEachOther) {
    Build(0.0f, 180.0f);
    Low->Roll->ClickHandler();
    High->Roll->ClickHandler();
    ASSERT_TRUE(StepUntil([&] { return Low->Roll->IsFinish() && High->Roll->IsFinish(); }));
    EXPECT_EQ(Low->Impacts + High->Impacts, 0);
    EXPECT_EQ(Game->WinCalls, 1);
}

TEST_F(Contact, BlockedLowerRollIgnoresTheContactAndKeepsGoing) {
    Build(0.5f);
    Low->Roll->ClickHandler();
    const float restPoint = Low->Animation->CurrentStartRollingTime();
    Low->Roll->SetIsActiveClick(false);
    ASSERT_TRUE(StepUntil([&] { return Low->Animation->IsFinish(); }, 300));
    EXPECT_EQ(Low->Impacts, 0);
    EXPECT_EQ(Low->Clicks, 1);  // the tap only
    EXPECT_EQ(Low->Animation->CurrentStartRollingTime(), restPoint);
}

// The contact test run by hand, on the lower roll's main volume touching the higher roll's: a
// finished roll (thrown, or flying over another) takes no part in contacts.
struct FinishedContact {
    const char* Name;
    bool LowFinished;
    bool HighFinished;
    int Impacts;
};

class ContactWithFinished : public Contact, public ::testing::WithParamInterface<FinishedContact> {};

TEST_P(ContactWithFinished, BacksUpOnlyWhenNeitherRollHasFinished) {
    const FinishedContact c = GetParam();
    Low = Add({.Name = "Low", .Position = {0, 0, -20}, .StartFrame = c.LowFinished ? 74 : 0});
    High = Add({.Name = "High", .Position = {0, 0.5f, 20}, .StartFrame = c.HighFinished ? 74 : 0});
    Begin();
    Low->Roll->ClickHandler();
    if (c.HighFinished) {
        High->Roll->ClickHandler();
    }
    ASSERT_TRUE(StepUntil(
        [&] { return Low->Roll->IsFinish() == c.LowFinished && High->Roll->IsFinish() == c.HighFinished; }));
    const int clicks = Low->Clicks;
    ASSERT_TRUE(Low->Roll->IsRolling());
    Low->Main->GetObject().GetComponent<Gameplay::BaseToiletRoll::ToiletRollCollider>()->OnTriggerStay(
        *High->Main);
    EXPECT_EQ(Low->Impacts, c.Impacts);
    EXPECT_EQ(Low->Clicks - clicks, c.Impacts) << "a back-step clicks, and only a back-step";
}

INSTANTIATE_TEST_SUITE_P(Rolls, ContactWithFinished,
                         ::testing::Values(FinishedContact{"BothPlaying", false, false, 1},
                                           FinishedContact{"LowerFinished", true, false, 0},
                                           FinishedContact{"HigherFinished", false, true, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The coin of the example: 1 s, shrinking over the last 0.25 s, 2 units up, three turns.
class CoinFlight : public RollFixture {
protected:
    std::unique_ptr<RollTesting::RollRig> Roll;
    Engine::Transform* Coin = nullptr;
    Engine::Vec3 Start{0.0f};
    void SetUp() override {
        RollFixture::SetUp();
        Roll = Add({});
        Engine::SceneObject& coinObject = Roll->CoinModel->ParentObject()->GetTransform().GetObject();
        Coin = &coinObject.GetTransform();
        RollTesting::FieldSetter::Apply(*coinObject.GetComponent<Gameplay::BaseToiletRoll::Coin>(),
                                        {{"_durationAnim", 1.0f},
                                         {"_durationScale", 0.25f},
                                         {"_animHeight", 2.0f},
                                         {"_animRotationSpeed", 3.0f}});
        Begin();
        Start = Coin->Position();
        coinObject.GetComponent<Gameplay::BaseToiletRoll::Coin>()->PlayAnim();
    }
};

TEST_F(CoinFlight, RisesSpinsThreeTurnsAndShrinksAwayAtTheEnd) {
    W.SetDt(0.05f);
    EXPECT_TRUE(Roll->CoinModel->ActiveSelf());
    W.Step(10);                                     // 0.5 s
    EXPECT_GT(Coin->Position().y, Start.y + 1.0f);  // the default ease runs ahead of linear
    EXPECT_LT(Coin->Position().y, Start.y + 2.0f);
    EXPECT_FLOAT_EQ(Coin->LocalScale().x, 1.0f);
    W.Step(5);  // 0.75 s: the shrink starts
    EXPECT_NEAR(Coin->LocalScale().x, 1.0f, 1e-4f);
    W.Step(1);
    EXPECT_LT(Coin->LocalScale().x, 1.0f);
    EXPECT_TRUE(Roll->CoinModel->ActiveSelf());
    W.Step(4);  // 1 s
    EXPECT_NEAR(Coin->Position().y, Start.y + 2.0f, 1e-4f);
    EXPECT_NEAR(Coin->LocalScale().x, 0.0f, 1e-6f);
    EXPECT_FALSE(Roll->CoinModel->ActiveSelf());
}

// The play screen takes the coin over at the top of its rise, as it starts to shrink there.
TEST_F(RollFixture, ACoinTellsWhereItsRiseEndsAndWhenItStartsToShrink) {
    auto roll = Add({});
    Engine::SceneObject& coinObject = *roll->CoinModel->ParentObject();
    auto& coin = *coinObject.GetComponent<Gameplay::BaseToiletRoll::Coin>();
    RollTesting::FieldSetter::Apply(
        coin, {{"_durationAnim", 1.0f}, {"_durationScale", 0.25f}, {"_animHeight", 2.0f}});
    Begin();
    std::vector<std::pair<Engine::Vec3, float>> heard;
    coin.Played.Subscribe([&](Engine::Vec3 at, float after) { heard.emplace_back(at, after); });
    const Engine::Vec3 start = coinObject.GetTransform().Position();
    coin.PlayAnim();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(glm::length(heard[0].first - (start + Engine::Vec3(0.0f, 2.0f, 0.0f))), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(heard[0].second, 0.75f);
}

TEST_F(CoinFlight, TurnsThroughThreeWholeTurns) {
    // At 90 degrees about x the z turn spins the disc's face round the vertical; follow that
    // face frame by frame and add up the angle. A spin shortened to the nearest equivalent angle
    // would add up to nothing.
    W.SetDt(0.05f);
    auto heading = [&] {
        const Engine::Vec3 face = Coin->Rotation() * Engine::Vec3(0, 1, 0);
        return std::atan2(-face.x, face.z) * 180.0f / 3.14159265f;
    };
    float last = heading();
    float total = 0.0f;
    for (int i = 0; i < 20; ++i) {
        W.Step();
        const float now = heading();
        total += std::remainder(now - last, 360.0f);
        last = now;
    }
    EXPECT_NEAR(total, 1080.0f, 0.5f);
}

TEST(CoinLife, DestroyingTheLevelMidFlightKillsItWithoutHidingTheModel) {
    // The model lives outside the level here, so that what the dead sequence does to it shows.
    Testing::TestWorld w(0.05f);
    Engine::SceneObject& marker = w->CreateObject("Marker");
    marker.SetActive(false);
    Engine::SceneObject& level = w->CreateObject("Level");
    auto& coin = level.CreateChild("Coin").AddComponent<Gameplay::BaseToiletRoll::Coin>();
    RollTesting::FieldSetter::Apply(
        coin, {{"_model", &marker}, {"_durationAnim", 1.0f}, {"_durationScale", 0.25f}});
    w.Step();
    coin.PlayAnim();
    EXPECT_TRUE(marker.ActiveSelf());
    w.Step(5);
    w->Destroy(level);
    w.Step(30);
    EXPECT_TRUE(marker.ActiveSelf());
    EXPECT_EQ(Engine::Tween::TweenSystem::Of(w.World()).RunningCount(), 0u);
}

}  // namespace
