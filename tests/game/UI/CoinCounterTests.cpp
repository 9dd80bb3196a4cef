// The play screen's coin total follows the banked coins, from the first frame on.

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

    data->CountCoin = std::numeric_limits<std::int32_t>::max();
    tw.Step();
    EXPECT_EQ(text.GetText(), "2147483647");
}

}  // namespace
