#pragma once
// A headless world with an asset system on the game's test content (tests/fixtures/game), the
// game's records registered, and a helper that steps frames until a condition holds.

#include "Infrastructure/GameTypes.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <functional>

namespace Testing {

struct GameFixture {
    Testing::TestWorld tw;
    Engine::AssetSystem* assets = nullptr;

    explicit GameFixture(const std::filesystem::path& content = FixturesDir() / "game") {
        tw->GetApplication().SetContentPath(content);
        tw->GetApplication().SetPersistentDataPath(tw.TempDir());
        assets = &Engine::AssetSystem::AddTo(tw.World());
        Infrastructure::GameTypes::Register(tw->Components(), *assets);
    }

    // Steps until done() holds or maxFrames have run; returns whether it held. Waits for the asset
    // worker before each frame, as the headless host does, so loads take the same frames each run.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            assets->WaitForWorker();
            tw.Step();
        }
        return done();
    }
};

}  // namespace Testing
