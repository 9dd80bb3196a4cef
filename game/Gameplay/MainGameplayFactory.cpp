/*
 * Builds the levels of the game, the first while the factory is being constructed and later ones
 * when a level controller calls NextLevel. Both paths run as a coroutine started by StartBuild and
 * meet in CreateLevel, which instantiates a level and then joins its window views to its
 * controller. The level number lives in the player's progress, and a level that fails to build
 * moves it on to the next. _gameController ties the steps together: BuildFromTemplate sets it,
 * InitAdapterWindows depends on it and NextLevel clears it. Only when no level can be built does
 * the failure reach the application as a fatal error.
 */
#include "Gameplay/MainGameplayFactory.h"

#include "Data/Counters.h"
#include "Data/DataGame.h"
#include "Infrastructure/States/GameLoopState.h"
#include "Infrastructure/States/GameStateMachine.h"
#include "Services/AssetManagement/AssetAddress.h"
#include "Services/PersistentProgress/IPersistentProgressService.h"
#include "Services/StaticData/IStaticDataService.h"
#include "UI/Windows/Gameplay/WindowGameplayAdapter.h"
#include "UI/Windows/Lose/WindowLoseAdapter.h"
#include "UI/Windows/Win/WindowWinAdapter.h"
#include "engine/assets/AssetLoadError.h"
#include "engine/assets/Template.h"
#include "engine/core/Cancelled.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/di/TemplateInstantiation.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <typeinfo>

namespace Gameplay {

MainGameplayFactory::MainGameplayFactory(
    Services::PersistentProgress::IPersistentProgressService& progressService,
    Services::SaveLoad::ISaveLoadService& saveLoadService,
    Services::StaticData::IStaticDataService& staticDataService,
    Infrastructure::States::GameStateMachine& stateMachine, Engine::DI::Container& container,
    Infrastructure::BaseCoroutineRunner::Interface::ICoroutineRunnerWithDestroyEvent& coroutineRunner,
    Engine::World& world)
    : AbstractLevelFactory(progressService, saveLoadService, staticDataService, stateMachine, container,
                           coroutineRunner, world) {
    WarmUp();
    // Last, because the first build already takes its opening steps inside this call, with WarmUp
    // done.
    Init();
}

MainGameplayFactory::~MainGameplayFactory() = default;

void MainGameplayFactory::StartBuild(Engine::Task<void> (MainGameplayFactory::*build)()) {
    // A build runs its first steps inside this call; a request made from there is ignored too.
    _startingBuild = true;
    // The member keeps the running task; NextLevel turns requests away during a build, so a build
    // in progress is not replaced here.
    _build = (this->*build)();
    _startingBuild = false;
}

void MainGameplayFactory::Init() {
    StartBuild(&MainGameplayFactory::RunInit);
}

Engine::Task<void> MainGameplayFactory::RunInit() {
    // Comes before any loading, so that the whole build is bound to the factory's lifetime.
    co_await Engine::OwnedBy(_lifetime);
    try {
        co_await CreateLevel();
    } catch (const Engine::Cancelled&) {
        throw;  // the factory is gone, or the game is shutting down: nothing failed
    } catch (const std::exception& e) {
        World().GetApplication().ReportFatalError(std::string("no level can be built: ") + e.what());
        // Leaves before the state change and SetReady, so neither happens without a level.
        co_return;
    }
    // Only the first build enters the game loop; RunNextLevel replaces the level and leaves the
    // state alone.
    StateMachine()
        .Enter<Infrastructure::States::GameLoopState, Infrastructure::Factory::Interface::ILevelFactory*>(
            this);
    World().GetApplication().SetReady();
}

void MainGameplayFactory::NextLevel() {
    if (IsBuilding()) {
        Engine::Log::Warn("A new level was asked for while one is still being built; the request is ignored");
        return;
    }
    if (Interface::IGameController* controller = _gameController.Get()) {
        World().Destroy(controller->GameObject());
    }
    // Stays null until BuildFromTemplate has a new controller, and for good if every level fails.
    _gameController = nullptr;
    // Also stops the delayed opening of the win window, which GameController::Win does not tie to
    // its level. It has to precede the new build, or it would kill tweens the new level starts.
    Engine::Tween::TweenSystem::Of(World()).KillAll();
    // The tap that asked for the level must not also reach the new level's rolls.
    Engine::Input::Of(World()).Reset();
    StartBuild(&MainGameplayFactory::RunNextLevel);
}

Engine::Task<void> MainGameplayFactory::RunNextLevel() {
    co_await Engine::OwnedBy(_lifetime);
    try {
        co_await CreateLevel();
    } catch (const Engine::Cancelled&) {
        throw;
    } catch (const std::exception& e) {
        World().GetApplication().ReportFatalError(std::string("no level can be built: ") + e.what());
    }
}

Engine::Task<void> MainGameplayFactory::CreateLevel() {
    // Returns normally only with _gameController set, which the next call dereferences unchecked.
    // An error from the adapters falls outside the retry loop and goes straight to the caller.
    co_await CreateNewLevelFromPrefab();
    InitAdapterWindows();
}

Engine::Task<void> MainGameplayFactory::CreateNewLevelFromPrefab() {
    // A reference, so moving CurrentLevel on below changes the progress itself.
    Data::DataLevels& levels = ProgressService().Progress()->DataLevels.value();
    const auto data = StaticDataService().DataLevels();
    // At least 1, so one attempt is made even without level data and the remainder below never
    // divides by zero.
    const std::int32_t total = data ? std::max(data->TotalLevels, 1) : 1;
    // A level that cannot be built (its template is missing or broken) must not leave the player
    // at an empty table: the levels after it, in order and round the end, are tried in its place.
    std::string firstError;
    for (std::int32_t attempt = 0; attempt < total; ++attempt) {
        const std::string address =
            Services::AssetManagement::AssetAddress::GetLevelAssetAddress(levels.CurrentLevel);
        std::string error;
        std::shared_ptr<const Engine::Template> level;
        // Only a load error counts against this level; anything else, such as a cancellation,
        // leaves the loop. The text is kept in a string so that both kinds of failure share the
        // handling below.
        try {
            level = co_await AssetProvider().Load<Engine::Template>(address);
        } catch (const Engine::AssetLoadError& e) {
            error = e.what();
        }
        if (error.empty()) {
            try {
                BuildFromTemplate(level.get(), address);
                co_return;
            } catch (const std::exception& e) {
                error = e.what();
            }
        }
        if (firstError.empty()) {
            firstError = error;
        }
        const std::int32_t failed = levels.CurrentLevel;
        // Numbers run from 1 to total: with 10 levels, 3 leads to 4, and 10 gives 10 % 10 + 1 = 1.
        levels.CurrentLevel = failed % total + 1;
        Engine::Log::Error("Level {} cannot be built ({}); level {} is played instead", failed, error,
                           levels.CurrentLevel);
    }
    // Reached after total failed attempts; RunInit or RunNextLevel turns it into the fatal error.
    throw std::runtime_error("every level failed to build, the first with: " + firstError);
}

void MainGameplayFactory::BuildFromTemplate(const Engine::Template* level, const std::string& address) {
    if (level == nullptr) {
        throw std::runtime_error("'" + address + "' is not a template");
    }
    Engine::SceneObject& root = Engine::DI::Instantiate(_container, *level);
    try {
        auto* controller = root.GetComponent<Interface::IGameController>();
        if (controller == nullptr) {
            throw std::runtime_error("the root of '" + address +
                                     "' carries no level controller (IGameController)");
        }
        _gameController = controller;
        // The number handed over is the count of finished levels plus one, not CurrentLevel: after
        // 7 wins it is 8, whichever template was loaded.
        controller->Construct(
            *this, ProgressService(),
            Data::AddClamped(ProgressService().Progress()->DataLevels->CountFinishLevel, 1));
    } catch (...) {
        // Nothing would ever destroy a half-built level, so it goes at once.
        _gameController = nullptr;
        World().Destroy(root);
        // Passed on so that the loop in CreateNewLevelFromPrefab records the error and tries the
        // next level.
        throw;
    }
}

void MainGameplayFactory::InitAdapterWindows() {
    namespace Windows = UI::Windows;
    Interface::IGameController& controller = *_gameController.Get();
    Engine::SceneObject& canvas = controller.Canvas();
    // Only direct children; the count is read on every pass. A controller that is not the model
    // a view needs fails there (std::bad_cast), and later children get no adapters.
    for (std::size_t i = 0; i < canvas.ChildCount(); ++i) {
        Engine::SceneObject& child = canvas.ChildAt(i);
        // The three tests are independent, so a child carrying several views gets an adapter for
        // each. The casts go sideways, from the controller interface to the window model that the
        // same object implements.
        if (auto* view = child.GetComponent<Windows::Gameplay::Interface::IWindowGameplayView>()) {
            Windows::Gameplay::WindowGameplayAdapter::Create(
                *view, dynamic_cast<Windows::Gameplay::Interface::IWindowGameplayModel&>(controller));
        }
        if (auto* view = child.GetComponent<Windows::Lose::Interface::IWindowLoseView>()) {
            Windows::Lose::WindowLoseAdapter::Create(
                *view, dynamic_cast<Windows::Lose::Interface::IWindowLoseModel&>(controller));
        }
        if (auto* view = child.GetComponent<Windows::Win::Interface::IWindowWinView>()) {
            Windows::Win::WindowWinAdapter::Create(
                *view, dynamic_cast<Windows::Win::Interface::IWindowWinModel&>(controller));
        }
    }
}

}  // namespace Gameplay
