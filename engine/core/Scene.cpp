/*
 * Keeps the scene's owning list of root objects: looks one up by name, takes one in, or hands one
 * back to the caller. New objects go through the world, which attaches them here without a parent.
 */
#include "engine/core/Scene.h"

#include "engine/core/World.h"

#include <algorithm>

namespace Engine {

Scene::~Scene() = default;

SceneObject* Scene::FindRoot(const std::string& name) const {
    for (const auto& r : _roots) {
        if (r->Name() == name) {
            return r.get();
        }
    }
    return nullptr;
}

SceneObject& Scene::CreateObject(std::string name) {
    return _world->Attach(World::CreateDetached(std::move(name)), nullptr, this);
}

void Scene::AddRoot(std::unique_ptr<SceneObject> root) {
    _roots.push_back(std::move(root));
}

std::unique_ptr<SceneObject> Scene::ReleaseRoot(SceneObject& root) {
    auto it = std::find_if(_roots.begin(), _roots.end(), [&](const auto& r) { return r.get() == &root; });
    if (it == _roots.end()) {
        return nullptr;
    }
    // Ownership leaves the slot before the erase, so closing the gap does not free the object.
    std::unique_ptr<SceneObject> out = std::move(*it);
    _roots.erase(it);
    return out;
}

}  // namespace Engine
