/*
 * Builds the application-wide container at most once per component, from its own Awake or earlier
 * when a scene context calls EnsureBuilt. Destroying the component releases what it owns.
 */
#include "engine/di/ProjectContext.h"

#include "engine/di/Contexts.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine::DI {

void ProjectContext::Awake() {
    Contexts& contexts = Contexts::Of(GetWorld());
    // A context built early through EnsureBuilt must not discard itself here. The flag covers a
    // failed build, after which it owns nothing.
    if (contexts.IsProjectOwner(*this) || _tried) {
        return;
    }
    if (contexts.Project() != nullptr) {
        const Scene* scene = GetObject().GetScene();
        Log::Info(
            "ProjectContext on '{}' in scene '{}' discarded: the application-wide container already exists",
            GetObject().Name(), scene != nullptr ? scene->Name() : std::string());
        GetWorld().Destroy(GetObject());
        return;
    }
    EnsureBuilt();
}

void ProjectContext::EnsureBuilt() {
    Contexts& contexts = Contexts::Of(GetWorld());
    if (_tried || contexts.Project() != nullptr) {
        return;
    }
    // Set before building, so a build that throws is not repeated.
    _tried = true;
    GetObject().MarkSurviveSceneChange();
    InstallAndBuild(contexts.CreateProject(*this, "Project"));
}

void ProjectContext::OnDestroy() {
    if (Contexts* contexts = GetWorld().FindModule<Contexts>()) {
        contexts->Release(*this);
    }
}

}  // namespace Engine::DI
