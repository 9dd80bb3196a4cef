// The play screen's coin total follows the banked coins, from the first frame on, until the level
// earns a coin; then only a landing coin moves it, so a win's banking never shows ahead of the
// coins still in the air.

#include "Services/PersistentProgress/PersistentProgressService.h"
#include "UI/CoinCounter.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "tests/game/Gameplay/BaseToiletRoll/RollTestKit.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

TEST(CoinCounter, ShowsTheBankedCoinsAndFollowsThem) {
    Testing::TestWorld tw;
    Services::PersistentProgress::PersistentProgressService progress;
    auto data = std::make_shared<Data::DataGame>();
    data->CountCoin = 12;
    progress.SetProgress(data);

    Engine::SceneObject& o = tw->CreateObject("Coin Pill");
    o.SetActive(false);
    auto& text = o.AddComponent<Engine::Text>();
    auto& counter = o.AddComponent<UI::CoinCounter>();
    RollTesting::FieldSetter::Apply(counter, {{"_text", &text}});
    counter.Construct(progress);
    o.SetActive(true);
    EXPECT_EQ(text.GetText(), "12") << "right when it appears";

    data->CountCoin = 1560;
    tw.Step();
    EXPECT_EQ(text.GetText(), "1.5K") << "in short form, as the win window shows it";

    data->CountCoin = std::numeric_limits<std::int32_t>::max();
    tw.Step();
    EXPECT_EQ(text.GetText(), "2.1B");
}

TEST(CoinCounter, ALevelsCoinTicksTheTotalWhenItLandsWithAPunchAndNotWhenItIsBanked) {
    Testing::TestWorld tw;
    Services::PersistentProgress::PersistentProgressService progress;
    auto data = std::make_shared<Data::DataGame>();
    data->CountCoin = 5;
    progress.SetProgress(data);

    // No coin template: the coin lands where its flight would begin, without a flight.
    Engine::SceneObject& o = tw->CreateObject("Coin Pill");
    o.SetActive(false);
    o.GetTransform().SetLocalScale(Engine::Vec3(2.0f));
    auto& text = o.AddComponent<Engine::Text>();
    auto& counter = o.AddComponent<UI::CoinCounter>();
    RollTesting::FieldSetter::Apply(counter,
                                    {{"_text", &text}, {"_durationPunch", 0.2f}, {"_punchScale", 1.5f}});
    counter.Construct(progress);
    o.SetActive(true);

    counter.FlyCoin({0, 0, 0}, 0.5f);
    EXPECT_EQ(counter.CoinsInFlight(), 1);
    data->CountCoin = 6;  // the win banks the coin while it is still on its way
    tw.StepSeconds(0.3f);
    EXPECT_EQ(text.GetText(), "5");
    tw.StepSeconds(0.3f);
    EXPECT_EQ(text.GetText(), "6");
    EXPECT_EQ(counter.CoinsInFlight(), 0);
    EXPECT_GT(o.GetTransform().LocalScale().x, 2.0f) << "the pill swells as the coin lands";
    tw.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, 2.0f) << "and settles at its own size";
    EXPECT_EQ(text.GetText(), "6");
}

}  // namespace
