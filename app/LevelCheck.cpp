/*
 * Checks the levels in two phases and counts the faults. The first uses one world to compare the
 * catalog with the level data and to inspect each level template without playing it. Only when
 * that finds nothing does the second play each level in a fresh world with its own save folder,
 * driven by the automated player at a fixed time step. Levels from 3 on that are not tutorials
 * must also pass the wrong-order check. Each fault becomes one line in the report, headed by the
 * level's address.
 */
#include "app/LevelCheck.h"

#include "Gameplay/BaseToiletRoll/ToiletRollBase.h"
#include "Gameplay/BaseToiletRoll/ToiletRollCollider.h"
#include "Gameplay/BaseToiletRoll/ToiletRollsController.h"
#include "Gameplay/GameController.h"
#include "Services/AssetManagement/AssetAddress.h"
#include "StaticData/Infrastructure/StaticDataLevels.h"
#include "UI/Windows/Gameplay/WindowGameplay.h"
#include "UI/Windows/Lose/WindowLose.h"
#include "UI/Windows/Win/WindowWin.h"
#include "app/AutoPlayer.h"
#include "app/GameSetup.h"
#include "app/LevelTrialWorld.h"
#include "app/OrderCheck.h"
#include "app/StartUpCheck.h"
#include "app/StickmanCheck.h"
#include "app/TutorialCheck.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/Catalog.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <ostream>
#include <random>
#include <sstream>

namespace App {

namespace {

using Gameplay::BaseToiletRoll::ToiletRollBase;

template <class T>
const T* FindInTree(const Engine::SceneObject& o) {
    return o.GetComponentInChildren<T>();
}

// Whether some object of the roll carries a volume and the click handler that passes taps on.
bool HasClickableVolume(const Engine::SceneObject& o) {
    // Both components must sit on the same object; a collider on one child and the handler on
    // another do not count. The search goes down the tree and stops at the first match.
    if (o.GetComponent<Engine::Collider>() != nullptr &&
        o.GetComponent<Gameplay::BaseToiletRoll::ToiletRollCollider>() != nullptr) {
        return true;
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        if (HasClickableVolume(o.ChildAt(i))) {
            return true;
        }
    }
    return false;
}

// The shape of one level template; one message per fault.
std::vector<std::string> CheckShape(const Engine::Template& level) {
    // Faults are collected rather than returned at the first one, so a single run reports all that
    // is wrong with a template. A missing controller or canvas skips only the tests that need it.
    std::vector<std::string> faults;
    const Engine::SceneObject& root = level.Root();
    if (root.GetComponent<Gameplay::GameController>() == nullptr) {
        faults.push_back("the root carries no GameController");
    }
    const auto* rolls = FindInTree<Gameplay::BaseToiletRoll::ToiletRollsController>(root);
    if (rolls == nullptr) {
        faults.push_back("no ToiletRollsController");
    } else {
        const Engine::SceneObject& holder = rolls->GetObject();
        std::size_t count = 0;
        // Only direct children count as rolls. A child without a ToiletRollBase is passed over
        // without a fault, and a roll nested deeper is not counted.
        for (std::size_t i = 0; i < holder.ChildCount(); ++i) {
            const Engine::SceneObject& roll = holder.ChildAt(i);
            if (roll.GetComponent<ToiletRollBase>() == nullptr) {
                continue;
            }
            ++count;
            if (!HasClickableVolume(roll)) {
                faults.push_back("roll '" + roll.Name() + "' has no collider with a ToiletRollCollider");
            }
        }
        if (count == 0) {
            faults.push_back("the rolls controller has no roll among its direct children");
        }
    }
    const auto* canvas = FindInTree<Engine::Canvas>(root);
    if (canvas == nullptr) {
        faults.push_back("no Canvas");
    } else {
        const Engine::SceneObject& c = canvas->GetObject();
        // One flag per kind of window, gathered over all direct children, so their order does not
        // matter and each missing kind gets its own message.
        bool gameplay = false, win = false, lose = false;
        for (std::size_t i = 0; i < c.ChildCount(); ++i) {
            gameplay |= c.ChildAt(i).GetComponent<UI::Windows::Gameplay::WindowGameplay>() != nullptr;
            win |= c.ChildAt(i).GetComponent<UI::Windows::Win::WindowWin>() != nullptr;
            lose |= c.ChildAt(i).GetComponent<UI::Windows::Lose::WindowLose>() != nullptr;
        }
        for (auto [present, kind] :
             {std::pair{gameplay, "gameplay"}, std::pair{win, "win"}, std::pair{lose, "lose"}}) {
            if (!present) {
                faults.push_back(std::string("no ") + kind + " window among the canvas's direct children");
            }
        }
    }
    return faults;
}

// Steps the world until the handle is done, since loads complete while the world runs. The step
// count is bounded so that a load that never finishes cannot hang the check; the handle is then
// returned as it stands.
template <class T>
Engine::AssetHandle<T> Await(Engine::World& world, Engine::AssetSystem& assets,
                             Engine::AssetHandle<T> handle) {
    for (int i = 0; i < 100000 && !handle.IsDone(); ++i) {
        assets.WaitForWorker();
        world.Step(1.0f / 60.0f);
    }
    return handle;
}

// Plays one level of the real game from a save that points at it; empty when it was won.
std::string Play(const std::filesystem::path& contentDir, int level, const std::filesystem::path& dataDir) {
    Engine::World world;
    // Has to run before the game starts: it writes the save that selects the level and sets the
    // paths and the random seed.
    PrepareLevelTrial(world, contentDir, level, dataDir);
    std::ostringstream lines;
    try {
        GameSetup::Start(world);
    } catch (const std::exception& e) {
        return std::string("the game cannot start: ") + e.what();
    }
    // Asks for one level. The player's own lines go into a local stream that is never printed, so
    // the report holds only the fault returned from here.
    AutoPlayer& player = AutoPlayer::AddTo(world, 1, lines);
    auto& assets = world.GetModule<Engine::AssetSystem>();
    // The limit in frames at 60 a second, with 30 seconds of game time on top of the player's own
    // limit, so that the player can give up first. A limit of 120 seconds would give (120 + 30) *
    // 60 = 9000 frames.
    const int frameLimit = static_cast<int>((AutoPlayer::LevelTimeLimit + 30.0f) * 60.0f);
    for (int i = 0; i < frameLimit && !world.GetApplication().QuitRequested(); ++i) {
        assets.WaitForWorker();
        world.Step(1.0f / 60.0f);
    }
    std::string fault;
    // Tested first because the branches below read the first result, which needs a level that was
    // played to its end.
    if (player.Failed() || !player.Done()) {
        fault = "the automated player did not win it";
    } else if (const AutoPlayer::LevelResult& won = player.Results().front(); won.Template != level) {
        fault = "the automated player played template " + std::to_string(won.Template);
    } else if (won.TutorialStepsDone < won.TutorialSteps) {
        // The step named is the first one not done: with 2 of 3 steps done the message says "step
        // 3 of 3".
        fault = "the automated player won it, but its tutorial stopped at step " +
                std::to_string(won.TutorialStepsDone + 1) + " of " + std::to_string(won.TutorialSteps);
    } else if (Gameplay::GameController* controller = AutoPlayer::FindController(world)) {
        // Won, but the figures must have done their part: a stickman roll no figure took finishes
        // like any roll.
        for (const std::string& f : StickmanCheck::CheckPlayed(controller->GetObject())) {
            fault += (fault.empty() ? "" : "; ") + f;
        }
    }
    world.Shutdown();
    return fault;
}

}  // namespace

int RunLevelCheck(const std::filesystem::path& contentDir, std::ostream& out) {
    int errors = 0;
    int total = 0;
    // Declared outside the block below because the play phase still needs the tutorial list after
    // the first world is gone.
    std::vector<int> templates;
    std::vector<int> tutorials;
    {
        Engine::World world;
        world.GetApplication().SetContentPath(contentDir);
        Engine::AssetSystem& assets = Engine::AssetSystem::AddTo(world);
        GameSetup::RegisterTypes(world, assets);
        const StartUpCheckResult startUp = RunStartUpCheck(world, assets, out);
        errors += startUp.Errors;
        // Without level data there is no number of levels to check against, so the check ends with
        // the faults found so far.
        if (!startUp.Levels) {
            return errors;
        }
        auto catalog = Await(world, assets, assets.Initialize());
        total = startUp.Levels->TotalLevels;
        tutorials = startUp.Levels->LevelsWithTutorial;
        for (const Engine::CatalogEntry& entry : catalog.Result()->Entries()) {
            // Catalog entries whose address is not that of a level give nothing here and are
            // skipped.
            if (const auto n = Services::AssetManagement::AssetAddress::LevelOfAddress(entry.Address)) {
                templates.push_back(*n);
                // This loop finds templates outside the counted range, the next one finds gaps
                // inside it. With a total of 10, a template 12 is reported here and a missing 7
                // below.
                if (*n < 1 || *n > total) {
                    out << entry.Address << ": beyond TotalLevels " << total << " of DataLevels\n";
                    ++errors;
                }
            }
        }
        for (int n = 1; n <= total; ++n) {
            const std::string address = Services::AssetManagement::AssetAddress::GetLevelAssetAddress(n);
            if (std::find(templates.begin(), templates.end(), n) == templates.end()) {
                out << address << ": missing, but DataLevels counts " << total << " levels\n";
                ++errors;
                continue;
            }
            auto level = Await(world, assets, assets.Load<Engine::Template>(address));
            if (level.Failed()) {
                continue;  // reported by the asset check
            }
            const auto& tutorials = startUp.Levels->LevelsWithTutorial;
            const bool listed = std::find(tutorials.begin(), tutorials.end(), n) != tutorials.end();
            std::vector<std::string> faults = CheckShape(*level.Result());
            for (std::string& fault : CheckTutorial(*level.Result(), listed)) {
                faults.push_back(std::move(fault));
            }
            for (std::string& f : StickmanCheck::CheckShape(level.Result()->Root())) {
                faults.push_back(std::move(f));
            }
            for (const std::string& fault : faults) {
                out << address << ": " << fault << "\n";
                ++errors;
            }
        }
    }
    // Faulty content is not played, so the time-consuming part runs only when the first phase
    // found nothing.
    if (errors > 0) {
        return errors;
    }
    // Play every level; the game's own chatter stays out of the report, its warnings do not.
    const Engine::LogLevel level = Engine::Log::Level();
    // The level is only ever raised: a stricter setting such as error or off stays as it is. The
    // old level is put back after the last trial.
    if (level < Engine::LogLevel::Warn) {
        Engine::Log::SetLevel(Engine::LogLevel::Warn);
    }
    // The random number keeps two checks running at the same time out of each other's saves. Each
    // level gets a subfolder, so no trial starts from the progress of another.
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("unroll-check-" + std::to_string(std::random_device{}()));
    for (int n = 1; n <= total; ++n) {
        std::string fault = Play(contentDir, n, dataDir / std::to_string(n));
        // From level 3 on a level is a puzzle: some order of taps must be wrong. Tutorials teach.
        const bool tutorial = std::find(tutorials.begin(), tutorials.end(), n) != tutorials.end();
        // Only a level that was just won is tried with a wrong order; otherwise the first fault
        // stands and would be overwritten here.
        if (fault.empty() && n >= 3 && !tutorial) {
            fault =
                OrderCheck::CheckAWrongOrderBacksUp(contentDir, n, dataDir / ("order-" + std::to_string(n)));
        }
        if (!fault.empty()) {
            out << Services::AssetManagement::AssetAddress::GetLevelAssetAddress(n) << ": " << fault << "\n";
            ++errors;
        }
    }
    Engine::Log::SetLevel(level);
    std::error_code ignored;
    // The error code overload does not throw, so a folder that cannot be deleted leaves the result
    // unchanged.
    std::filesystem::remove_all(dataDir, ignored);
    if (errors == 0) {
        out << "checked " << total
            << " levels: every one was won by the automated player, and from "
               "level 3 on a wrong order backs up\n";
    }
    return errors;
}

}  // namespace App
