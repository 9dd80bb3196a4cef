#pragma once
// ProjectContext: the application-wide container's context. The first one to wake up builds the
// project container from its installers and marks its object to survive scene changes; the
// container then lives until the application ends (the world's shutdown, see Contexts). A copy
// that wakes up later, in a scene loaded after the first, is discarded with its object and a log
// line. Destroying the object that built the container tears the container down.

#include "engine/di/Context.h"

namespace Engine::DI {

class ProjectContext final : public Context {
public:
    void Awake() override;
    void OnDestroy() override;

    // Builds the project container now if none exists yet: a SceneContext of the same scene may
    // wake up before this component does and needs its parent first. Tried once.
    void EnsureBuilt();

private:
    bool _tried = false;
};

}  // namespace Engine::DI
