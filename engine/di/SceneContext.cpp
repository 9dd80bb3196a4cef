/*
 * Gives a scene its container on Awake and releases it on destruction. A project context still
 * waiting in the same scene is built first, because a scene container takes its parent when it is
 * created.
 */
#include "engine/di/SceneContext.h"

#include "engine/di/Contexts.h"
#include "engine/di/ProjectContext.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine::DI {

namespace {

// Inactive roots are passed over, and a project context below an active root counts only if its
// own object is active in the hierarchy.
ProjectContext* WaitingProjectContext(const Scene& scene) {
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        SceneObject& root = scene.RootAt(i);
        if (!root.ActiveSelf()) {
            continue;
        }
        if (auto* project = root.GetComponentInChildren<ProjectContext>()) {
            if (project->GetObject().ActiveInHierarchy()) {
                return project;
            }
        }
    }
    return nullptr;
}

}  // namespace

void SceneContext::Awake() {
    Contexts& contexts = Contexts::Of(GetWorld());
    const Scene* scene = GetObject().GetScene();
    if (contexts.Project() == nullptr && scene != nullptr) {
        if (ProjectContext* project = WaitingProjectContext(*scene)) {
            project->EnsureBuilt();
        }
    }
    // An object that belongs to no scene lends the container its own name.
    InstallAndBuild(contexts.CreateScene(*this, scene != nullptr ? scene->Name() : GetObject().Name()));
}

void SceneContext::OnDestroy() {
    if (Contexts* contexts = GetWorld().FindModule<Contexts>()) {
        contexts->Release(*this);
    }
}

}  // namespace Engine::DI
