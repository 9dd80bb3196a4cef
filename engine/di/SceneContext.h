#pragma once
// SceneContext: a scene's container. Built when its scene loads (on Awake) from its installers,
// with the project container as its parent (a ProjectContext waiting in the same scene is built
// first); torn down when its object is destroyed, which a scene change does. Objects authored in
// the scene itself are not injected: content that wants injection is instantiated through the
// container (Container::Attach).

#include "engine/di/Context.h"

namespace Engine::DI {

class SceneContext final : public Context {
public:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Engine::DI
