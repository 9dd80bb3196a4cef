/*
 * Fills the container with the services that other code asks for, mostly by interface.
 * InstallBindings runs one Bind method per concern. The curtain and the runner are instantiated
 * from templates on the spot, and the component found on each copy is bound; the engine's own
 * objects are bound as they are, and the remaining services are named by class for the container
 * to make. A missing template or component throws, which ends the installation before the later
 * bindings are made.
 */
#include "Infrastructure/Installers/ServicesInstaller.h"

#include "Infrastructure/BaseCoroutineRunner/Interface/ICoroutineRunnerWithDestroyEvent.h"
#include "Infrastructure/LoadingCurtain.h"
#include "Infrastructure/SceneLoaders/SceneLoader.h"
#include "Services/PersistentProgress/PersistentProgressService.h"
#include "Services/SaveLoad/SaveLoadService.h"
#include "Services/Settings/SettingsService.h"
#include "Services/StaticData/StaticDataService.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/di/Container.h"
#include "engine/di/IDisposable.h"
#include "engine/platform/DesktopPublisherSdk.h"

#include <cassert>
#include <stdexcept>
#include <typeinfo>

namespace Infrastructure::Installers {

namespace {

// Both templates are required fields, so they are set once the scene's content has loaded; an
// installer made in code without them is a mistake of that code.
const Engine::Template& Prefab(const Engine::AssetRef<Engine::Template>& ref, const char* field) {
    // Stops a debug build at the mistake; where asserts are compiled out, the throw below reports
    // it with the field's name.
    assert(ref && "a ServicesInstaller needs both of its templates");
    if (!ref) {
        throw std::logic_error(std::string("ServicesInstaller: ") + field + " names no template");
    }
    return *ref.Get();
}

}  // namespace

void ServicesInstaller::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_prefabLoadingCurtain", _prefabLoadingCurtain, Engine::Required);
    v.Field("_prefabCoroutineRunner", _prefabCoroutineRunner, Engine::Required);
}

void ServicesInstaller::InstallBindings(Engine::DI::Container& container) {
    BindPlatform(container);
    BindLoadingCurtain(container);
    BindCoroutineRunner(container);
    BindSceneLoader(container);
    BindPersistentProgressService(container);
    BindSaveLoadService(container);
    BindStaticDataService(container);
    BindSettingsService(container);
}

void ServicesInstaller::BindPlatform(Engine::DI::Container& container) {
    Engine::World& world = GetWorld();
    // The world, the application and the asset system already exist, so they are bound as
    // instances; the publisher SDK is bound by class instead.
    container.Bind<Engine::World>().FromInstance(world);
    container.Bind<Engine::Application>().FromInstance(world.GetApplication());
    container.Bind<Engine::AssetSystem>().FromInstance(world.GetModule<Engine::AssetSystem>());
    container.Bind<Engine::IPublisherSdk>().To<Engine::DesktopPublisherSdk>();
}

void ServicesInstaller::BindLoadingCurtain(Engine::DI::Container& container) {
    Engine::AssetSystem& assets = GetWorld().GetModule<Engine::AssetSystem>();
    Engine::SceneObject& copy = assets.Instantiate(Prefab(_prefabLoadingCurtain, "_prefabLoadingCurtain"));
    LoadingCurtain* curtain = copy.GetComponent<LoadingCurtain>();
    // The template can only be checked through its copy, and the check has to come before the
    // pointer is dereferenced for the binding.
    if (curtain == nullptr) {
        throw std::runtime_error("ServicesInstaller: the curtain template '" + _prefabLoadingCurtain.Address +
                                 "' carries no LoadingCurtain");
    }
    container.Bind<LoadingCurtain>().FromInstance(*curtain);
}

void ServicesInstaller::BindCoroutineRunner(Engine::DI::Container& container) {
    using BaseCoroutineRunner::Interface::ICoroutineRunnerWithDestroyEvent;
    Engine::AssetSystem& assets = GetWorld().GetModule<Engine::AssetSystem>();
    Engine::SceneObject& copy = assets.Instantiate(Prefab(_prefabCoroutineRunner, "_prefabCoroutineRunner"));
    // Searched by interface, so a template may carry any component that implements it, not just
    // CoroutineRunner.
    auto* runner = copy.GetComponent<ICoroutineRunnerWithDestroyEvent>();
    if (runner == nullptr) {
        throw std::runtime_error("ServicesInstaller: the runner template '" + _prefabCoroutineRunner.Address +
                                 "' carries no routine runner with a destroy event");
    }
    // The same runner once more under the disposable contract; one that lacks it is an invalid cast.
    auto& disposable = dynamic_cast<Engine::DI::IDisposable&>(*runner);
    // Both bindings come after the cast, so a runner without the disposable contract throws
    // std::bad_cast before either is made.
    container.Bind<ICoroutineRunnerWithDestroyEvent>().FromInstance(*runner);
    // Lets the container dispose the runner at tear-down. With CoroutineRunner that raises the
    // destroy event on which the level factory saves, so without this binding that save would not
    // be triggered.
    container.Bind<Engine::DI::IDisposable>().FromInstance(disposable);
}

void ServicesInstaller::BindSceneLoader(Engine::DI::Container& container) {
    // Users of the loader depend on the interface alone, so another implementation can be put in
    // by changing this line.
    container.Bind<SceneLoaders::ISceneLoader>().To<SceneLoaders::SceneLoader>();
}

void ServicesInstaller::BindPersistentProgressService(Engine::DI::Container& container) {
    container.Bind<Services::PersistentProgress::IPersistentProgressService>()
        .To<Services::PersistentProgress::PersistentProgressService>();
}

void ServicesInstaller::BindSaveLoadService(Engine::DI::Container& container) {
    // One service, two faces: the save itself, and whether it is happening, for the notice.
    container.Bind<Services::SaveLoad::ISaveLoadService, Services::SaveLoad::ISaveStatus>()
        .To<Services::SaveLoad::SaveLoadService>();
}

void ServicesInstaller::BindStaticDataService(Engine::DI::Container& container) {
    container.Bind<Services::StaticData::IStaticDataService>().To<Services::StaticData::StaticDataService>();
}

}  // namespace Infrastructure::Installers

namespace Infrastructure::Installers {

// Bound under its own class, like the curtain, so whoever needs the settings asks for
// SettingsService itself.
void ServicesInstaller::BindSettingsService(Engine::DI::Container& container) {
    // Made at once, so the saved mute is in force before the first sound.
    container.Bind<Services::Settings::SettingsService>().AsSingle().NonLazy();
}

}  // namespace Infrastructure::Installers
