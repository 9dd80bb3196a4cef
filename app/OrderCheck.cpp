#include "app/OrderCheck.h"

#include "Gameplay/BaseToiletRoll/ToiletRollBase.h"
#include "Gameplay/BaseToiletRoll/ToiletRollsController.h"
#include "Gameplay/GameController.h"
#include "app/AutoPlayer.h"
#include "app/GameSetup.h"
#include "app/LevelTrialWorld.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <vector>

namespace App::OrderCheck {

namespace {

using Gameplay::BaseToiletRoll::ToiletRollBase;

constexpr float FrameTime = 1.0f / 60.0f;

struct Trial {
    int Rolls = 0;              // rolls of the level; 0 if it never came up
    std::vector<int> ByHeight;  // roll indices, lowest resting level first
    bool BackedUp = false;
};

std::vector<ToiletRollBase*> RollsOf(Gameplay::GameController& controller) {
    std::vector<ToiletRollBase*> rolls;
    if (auto* holder = controller.GetObject()
                           .GetComponentInChildren<Gameplay::BaseToiletRoll::ToiletRollsController>()) {
        for (const auto& roll : holder->ToiletRolls()) {
            rolls.push_back(roll.Get());
        }
    }
    return rolls;
}

// Starts the game at the level and taps roll `first` (by index; -1 taps nothing) as soon as the
// level stands; watches it until it finished or backed up.
Trial Run(const std::filesystem::path& contentDir, int level, const std::filesystem::path& dataDir,
          int first) {
    Engine::World world;
    PrepareLevelTrial(world, contentDir, level, dataDir);
    Trial trial;
    try {
        GameSetup::Start(world);
    } catch (const std::exception&) {
        return trial;  // the level check reports a game that cannot start
    }
    auto& assets = world.GetModule<Engine::AssetSystem>();
    Engine::Ref<ToiletRollBase> tapped;
    int settle = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        assets.WaitForWorker();
        world.Step(FrameTime);
        Gameplay::GameController* controller = AutoPlayer::FindController(world);
        if (controller == nullptr) {
            continue;
        }
        const std::vector<ToiletRollBase*> rolls = RollsOf(*controller);
        if (rolls.empty() || ++settle < 10) {
            continue;  // the rolls take their rest points in their first frames
        }
        if (trial.Rolls == 0) {
            trial.Rolls = static_cast<int>(rolls.size());
            for (int i = 0; i < trial.Rolls; ++i) {
                trial.ByHeight.push_back(i);
            }
            std::stable_sort(trial.ByHeight.begin(), trial.ByHeight.end(), [&](int a, int b) {
                return rolls[static_cast<std::size_t>(a)]->GetTransform().LocalPosition().y <
                       rolls[static_cast<std::size_t>(b)]->GetTransform().LocalPosition().y;
            });
            if (first < 0 || first >= trial.Rolls) {
                break;
            }
            ToiletRollBase* roll = rolls[static_cast<std::size_t>(first)];
            // The back-step plays the medium impact, and only the back-step does.
            roll->SetMediumImpact([&trial] { trial.BackedUp = true; });
            roll->Tap();
            tapped = roll;
        }
        ToiletRollBase* roll = tapped.Get();
        if (trial.BackedUp || roll == nullptr || roll->IsFinish()) {
            break;
        }
    }
    world.Shutdown();
    return trial;
}

}  // namespace

std::string CheckAWrongOrderBacksUp(const std::filesystem::path& contentDir, int level,
                                    const std::filesystem::path& dataDir) {
    const Trial look = Run(contentDir, level, dataDir / "look", -1);
    if (look.Rolls == 0) {
        return "the level never stood, so no order could be tried";
    }
    for (int candidate : look.ByHeight) {
        if (Run(contentDir, level, dataDir / std::to_string(candidate), candidate).BackedUp) {
            return {};
        }
    }
    return "no roll backs up when it is tapped first: the order of taps does not matter";
}

}  // namespace App::OrderCheck
