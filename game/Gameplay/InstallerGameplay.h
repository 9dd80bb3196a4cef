#pragma once
// The main scene's installer: the level factory, made eagerly, so that building the main scene's
// container builds the first level.

#include "engine/di/MonoInstaller.h"

namespace Gameplay {

class InstallerGameplay final : public Engine::DI::MonoInstaller {
public:
    void InstallBindings(Engine::DI::Container& container) override;

private:
    void BindGameFactory(Engine::DI::Container& container);
};

}  // namespace Gameplay
