#pragma once
// Scene: a named set of root objects, owned by the World.

#include "engine/core/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class World;

class Scene {
public:
    Scene(World& world, std::string name) : _world(&world), _name(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return _name; }
    World& GetWorld() const { return *_world; }

    std::size_t RootCount() const { return _roots.size(); }
    SceneObject& RootAt(std::size_t index) const { return *_roots[index]; }
    // The first root object with this name, or nullptr.
    SceneObject* FindRoot(const std::string& name) const;

    // A new active root object; its hooks run at once.
    SceneObject& CreateObject(std::string name);

    // True while World::UnloadScene has been asked for this scene and the frame has not ended.
    bool IsUnloading() const { return _unloading; }

private:
    friend class SceneObject;
    friend class Transform;
    friend class World;

    void AddRoot(std::unique_ptr<SceneObject> root);
    std::unique_ptr<SceneObject> ReleaseRoot(SceneObject& root);

    World* _world;
    std::string _name;
    std::vector<std::unique_ptr<SceneObject>> _roots;
    bool _unloading = false;
    bool _closing = false;  // its objects are being torn down (World::CloseScene)
};

}  // namespace Engine
