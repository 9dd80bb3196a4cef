#pragma once
// Fills the application-wide container with the services, the loading curtain and the routine
// runner. Before the game's own services it binds what the platform provides (the world, the
// application, the asset system, the publisher SDK), so that services ask for them by type.

#include "engine/assets/Template.h"
#include "engine/core/Fields.h"
#include "engine/di/MonoInstaller.h"

namespace Infrastructure::Installers {

class ServicesInstaller final : public Engine::DI::MonoInstaller {
public:
    void InstallBindings(Engine::DI::Container& container) override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void BindPlatform(Engine::DI::Container& container);
    void BindLoadingCurtain(Engine::DI::Container& container);
    void BindCoroutineRunner(Engine::DI::Container& container);
    void BindSceneLoader(Engine::DI::Container& container);
    void BindPersistentProgressService(Engine::DI::Container& container);
    void BindSaveLoadService(Engine::DI::Container& container);
    void BindStaticDataService(Engine::DI::Container& container);
    void BindSettingsService(Engine::DI::Container& container);

    Engine::AssetRef<Engine::Template> _prefabLoadingCurtain;
    Engine::AssetRef<Engine::Template> _prefabCoroutineRunner;
};

}  // namespace Infrastructure::Installers
