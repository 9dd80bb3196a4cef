#pragma once

#include "Infrastructure/Factory/Interface/IMainGameplayFactory.h"
#include "Services/PersistentProgress/IPersistentProgressService.h"

#include <cstdint>

namespace Engine {
class SceneObject;
}

namespace Gameplay::Interface {

// The controller of one level, on the root object of the level instance.
class IGameController {
public:
    virtual ~IGameController() = default;
    // The controller's object: the root of the level instance.
    virtual Engine::SceneObject& GameObject() = 0;
    // The level's UI canvas; the window views are its direct children.
    virtual Engine::SceneObject& Canvas() = 0;
    virtual void Construct(Infrastructure::Factory::Interface::IMainGameplayFactory& mainGameplayFactory,
                           Services::PersistentProgress::IPersistentProgressService& progressService,
                           std::int32_t currentLevel) = 0;
    virtual void Win() = 0;
    virtual void AddCoin(std::int32_t amount) = 0;
};

}  // namespace Gameplay::Interface
