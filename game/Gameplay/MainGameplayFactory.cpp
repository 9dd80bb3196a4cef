/*
 * Loads, builds and replaces levels in detached coroutines. The constructor's Init and every later
 * NextLevel both go through CreateLevel, which finds a template that builds, constructs its
 * controller and then gives the window views their adapters. Two members guard the waits:
 * _building turns away a second request, and weak copies of _lifetime tell a resumed coroutine
 * whether the factory still exists. Errors of a single level move the loop on to the next one;
 * whatever escapes it is reported as fatal.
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
#include <stdexcept>
#include <typeinfo>

namespace Gameplay {

namespace {

// Clears the factory's build flag when a build ends, however it ends, unless the factory is gone.
class BuildScope {
public:
    BuildScope(std::weak_ptr<int> alive, bool& building) : _alive(std::move(alive)), _building(building) {}
    ~BuildScope() {
        if (!_alive.expired()) {
            _building = false;
        }
    }
    // A copy would clear the flag at its own end, while the build was still running.
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    std::weak_ptr<int> _alive;
    // Refers into the factory, so it dangles once the factory is gone; _alive has to be tested
    // before each write.
    bool& _building;
};

}  // namespace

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
    // The member initialisers have run by now, so the build can already use _lifetime and
    // _building.
    Init();
}

MainGameplayFactory::~MainGameplayFactory() {
    // Expires the weak copies before any other part of the factory is torn down, so that a build
    // resuming later can tell it has to stop.
    _lifetime.reset();
}

void MainGameplayFactory::Init() {
    // Set before the coroutine starts, so a NextLevel that arrives during the load is refused. The
    // BuildScope in the coroutine clears it.
    _building = true;
    RunInit().Detach();
}

Engine::Task<void> MainGameplayFactory::RunInit() {
    // Copied while the factory surely exists: after a co_await, even reading _lifetime could touch
    // a destroyed object.
    std::weak_ptr<int> alive = _lifetime;
    BuildScope scope(alive, _building);
    bool built = false;
    try {
        built = co_await CreateLevel();
    } catch (const Engine::Cancelled&) {
        // A cancelled build is no failure of the levels, so it is passed on and not reported as
        // fatal.
        throw;
    } catch (const std::exception& e) {
        World().GetApplication().ReportFatalError(std::string("no level can be built: ") + e.what());
        co_return;
    }
    if (!built || alive.expired()) {
        co_return;
    }
    // Entered once the first level and its windows are in place; later levels leave the state
    // machine alone. The BuildScope is still open, so a NextLevel called from inside Enter would
    // be ignored.
    StateMachine()
        .Enter<Infrastructure::States::GameLoopState, Infrastructure::Factory::Interface::ILevelFactory*>(
            this);
    World().GetApplication().SetReady();
}

void MainGameplayFactory::NextLevel() {
    if (_building) {
        Engine::Log::Warn("A new level was asked for while one is still being built; the request is ignored");
        return;
    }
    // Empty if the level has already been destroyed some other way; then there is nothing to
    // remove.
    if (Interface::IGameController* controller = _gameController.Get()) {
        World().Destroy(controller->GameObject());
    }
    _gameController = nullptr;
    // This also stops a won level's delayed win window, which is not tied to the level that
    // started it.
    Engine::Tween::TweenSystem::Of(World()).KillAll();
    // The tap that asked for the level must not also reach the new level's rolls.
    Engine::Input::Of(World()).Reset();
    _building = true;
    RunNextLevel().Detach();
}

Engine::Task<void> MainGameplayFactory::RunNextLevel() {
    BuildScope scope(_lifetime, _building);
    try {
        // The result can be dropped: false means the factory is gone, and nothing follows that
        // would need it.
        co_await CreateLevel();
    } catch (const Engine::Cancelled&) {
        throw;
    } catch (const std::exception& e) {
        World().GetApplication().ReportFatalError(std::string("no level can be built: ") + e.what());
    }
}

Engine::Task<bool> MainGameplayFactory::CreateLevel() {
    std::weak_ptr<int> alive = _lifetime;
    const bool built = co_await CreateNewLevelFromPrefab();
    if (!built || alive.expired()) {
        co_return false;
    }
    // Comes after the build because it dereferences _gameController and the controller must know
    // its level number by then. An error thrown here is outside the retry loop, so no other level
    // is tried and the callers report it as fatal.
    InitAdapterWindows();
    co_return true;
}

Engine::Task<bool> MainGameplayFactory::CreateNewLevelFromPrefab() {
    std::weak_ptr<int> alive = _lifetime;
    Data::DataLevels& levels = ProgressService().Progress()->DataLevels.value();
    const auto data = StaticDataService().DataLevels();
    // At least 1, so that one level is tried even without static data and the modulo below never
    // divides by zero.
    const std::int32_t total = data ? std::max(data->TotalLevels, 1) : 1;
    // A level that cannot be built (its template is missing or broken) must not leave the player
    // at an empty table: the levels after it, in order and round the end, are tried in its place.
    std::string firstError;
    // With CurrentLevel in 1 to total, each level gets one try: of 5 levels, starting at 3, the
    // order is 3, 4, 5, 1, 2.
    for (std::int32_t attempt = 0; attempt < total; ++attempt) {
        const std::string address =
            Services::AssetManagement::AssetAddress::GetLevelAssetAddress(levels.CurrentLevel);
        std::string error;
        std::shared_ptr<const Engine::Template> level;
        try {
            // Only a load error counts against the level. Any other exception, such as a
            // cancellation, leaves the loop and ends the build.
            level = co_await AssetProvider().Load<Engine::Template>(address);
        } catch (const Engine::AssetLoadError& e) {
            error = e.what();
        }
        // Tested straight after the wait, before any member is used again.
        if (alive.expired()) {
            co_return false;
        }
        if (error.empty()) {
            try {
                BuildFromTemplate(level.get(), address);
                co_return true;
            } catch (const std::exception& e) {
                error = e.what();
            }
        }
        // Keeps the error of the level that was due, for the fatal message; the later ones appear
        // in the log alone.
        if (firstError.empty()) {
            firstError = error;
        }
        const std::int32_t failed = levels.CurrentLevel;
        // Steps on and wraps at the end: with 5 levels, 3 gives 4 and 5 gives 1. It writes to the
        // player's progress itself, so the replacement level stays the current one after the
        // build.
        levels.CurrentLevel = failed % total + 1;
        Engine::Log::Error("Level {} cannot be built ({}); level {} is played instead", failed, error,
                           levels.CurrentLevel);
    }
    throw std::runtime_error("every level failed to build, the first with: " + firstError);
}

void MainGameplayFactory::BuildFromTemplate(const Engine::Template* level, const std::string& address) {
    // A load can end without an error and still yield no template; throwing here sends it down the
    // same path as a broken level.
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
        // Set before Construct, so GameController() already answers during that call; the handler
        // below takes it back on failure.
        _gameController = controller;
        controller->Construct(
            *this, ProgressService(),
            Data::AddClamped(ProgressService().Progress()->DataLevels->CountFinishLevel, 1));
    } catch (...) {
        // Nothing would ever destroy a half-built level, so it goes at once.
        _gameController = nullptr;
        World().Destroy(root);
        // Lets the loop in CreateNewLevelFromPrefab record the error and go on to the next level.
        throw;
    }
}

void MainGameplayFactory::InitAdapterWindows() {
    namespace Windows = UI::Windows;
    // Needs a level that has just been built: the reference is not tested for null.
    Interface::IGameController& controller = *_gameController.Get();
    Engine::SceneObject& canvas = controller.Canvas();
    // Only direct children; the count is read on every pass. A controller that is not the model
    // a view needs fails there (std::bad_cast), and later children get no adapters.
    for (std::size_t i = 0; i < canvas.ChildCount(); ++i) {
        Engine::SceneObject& child = canvas.ChildAt(i);
        // The three tests are independent, so a child that carries several views gets an adapter
        // for each. The casts cross from IGameController to the window model interfaces of the
        // same object.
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
