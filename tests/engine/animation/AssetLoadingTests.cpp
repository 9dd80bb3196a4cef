// Controllers load through the asset system like any other content, with its error messages.

#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationControllerLoader.h"
#include "engine/assets/AssetSystem.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Loads controllers by address in a stepped test world, one good and one broken, and checks the
// result or the error text. Finish comes between each Load and the first read of its handle: it
// waits for the worker, then steps the world, until the handle is done or 100 rounds have passed.
template <class H>
void Finish(Testing::TestWorld& tw, Engine::AssetSystem& assets, const H& handle) {
    for (int i = 0; i < 100 && !handle.IsDone(); ++i) {
        assets.WaitForWorker();
        tw.Step();
    }
}

TEST(AnimationAssets, ControllersLoadByAddressAndFaultsNameTheFile) {
    Testing::TestWorld tw;
    tw->GetApplication().SetContentPath(Testing::FixturesDir() / "animation");
    Engine::AssetSystem& assets = Engine::AssetSystem::AddTo(tw.World());
    Engine::AnimationControllerLoader::RegisterWith(assets);

    auto roll = assets.Load<Engine::AnimationController>("Rolls/Roll.controller");
    Finish(tw, assets, roll);
    ASSERT_TRUE(roll.Succeeded()) << roll.Error();
    EXPECT_NE(roll.Result()->FindClip("Rolling"), nullptr);

    auto broken = assets.Load<Engine::AnimationController>("Rolls/Broken.controller");
    Finish(tw, assets, broken);
    ASSERT_TRUE(broken.Failed());
    // The address asked for ends in Broken.controller, but the error must name the JSON file
    // behind it and the path of the fault.
    EXPECT_NE(broken.Error().find("missing-states.controller.json: /layers/0"), std::string::npos)
        << broken.Error();
}

}  // namespace
