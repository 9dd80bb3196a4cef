#include "Gameplay/MainGameplayFactory.h"

#include "Data/DataGame.h"
#include "Infrastructure/States/GameLoopState.h"
#include "Infrastructure/States/GameStateMachine.h"
#include "Services/AssetManagement/AssetAddress.h"
#include "Services/PersistentProgress/IPersistentProgressService.h"
#include "UI/Windows/Gameplay/WindowGameplayAdapter.h"
#include "UI/Windows/Lose/WindowLoseAdapter.h"
#include "UI/Windows/Win/WindowWinAdapter.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/di/TemplateInstantiation.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenSystem.h"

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
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    std::weak_ptr<int> _alive;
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
    Init();
}

MainGameplayFactory::~MainGameplayFactory() {
    _lifetime.reset();
}

void MainGameplayFactory::Init() {
    _building = true;
    RunInit().Detach();
}

Engine::Task<void> MainGameplayFactory::RunInit() {
    std::weak_ptr<int> alive = _lifetime;
    BuildScope scope(alive, _building);
    const bool built = co_await CreateLevel();
    if (!built || alive.expired()) {
        co_return;
    }
    StateMachine()
        .Enter<Infrastructure::States::GameLoopState, Infrastructure::Factory::Interface::ILevelFactory*>(
            this);
}

void MainGameplayFactory::NextLevel() {
    if (_building) {
        Engine::Log::Warn("A new level was asked for while one is still being built; the request is ignored");
        return;
    }
    if (Interface::IGameController* controller = _gameController.Get()) {
        World().Destroy(controller->GameObject());
    }
    _gameController = nullptr;
    Engine::Tween::TweenSystem::Of(World()).KillAll();
    // The tap that asked for the level must not also reach the new level's rolls.
    Engine::Input::Of(World()).Reset();
    _building = true;
    RunNextLevel().Detach();
}

Engine::Task<void> MainGameplayFactory::RunNextLevel() {
    BuildScope scope(_lifetime, _building);
    co_await CreateLevel();
}

Engine::Task<bool> MainGameplayFactory::CreateLevel() {
    std::weak_ptr<int> alive = _lifetime;
    const bool built = co_await CreateNewLevelFromPrefab();
    if (!built || alive.expired()) {
        co_return false;
    }
    InitAdapterWindows();
    co_return true;
}

Engine::Task<bool> MainGameplayFactory::CreateNewLevelFromPrefab() {
    std::weak_ptr<int> alive = _lifetime;
    const Data::DataLevels& levels = ProgressService().Progress()->DataLevels.value();
    const std::string address =
        Services::AssetManagement::AssetAddress::GetLevelAssetAddress(levels.CurrentLevel);
    std::shared_ptr<const Engine::Template> level = co_await AssetProvider().Load<Engine::Template>(address);
    if (alive.expired()) {
        co_return false;
    }
    if (level == nullptr) {
        throw std::runtime_error("'" + address + "' is not a template");
    }
    Engine::SceneObject& root = Engine::DI::Instantiate(_container, *level);
    auto* controller = root.GetComponent<Interface::IGameController>();
    if (controller == nullptr) {
        // Nothing would ever destroy a level without a controller, so it goes at once.
        World().Destroy(root);
        throw std::runtime_error("the root of '" + address +
                                 "' carries no level controller (IGameController)");
    }
    _gameController = controller;
    controller->Construct(*this, ProgressService(),
                          ProgressService().Progress()->DataLevels->CountFinishLevel + 1);
    co_return true;
}

void MainGameplayFactory::InitAdapterWindows() {
    namespace Windows = UI::Windows;
    Interface::IGameController& controller = *_gameController.Get();
    Engine::SceneObject& canvas = controller.Canvas();
    // Only direct children; the count is read on every pass. A controller that is not the model
    // a view needs fails there (std::bad_cast), and later children get no adapters.
    for (std::size_t i = 0; i < canvas.ChildCount(); ++i) {
        Engine::SceneObject& child = canvas.ChildAt(i);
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
