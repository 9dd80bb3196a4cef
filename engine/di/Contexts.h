#pragma once
// Contexts: the world module that holds the live containers, the application-wide one (built by a
// ProjectContext) and one per loaded scene that carries a SceneContext.
//
// The first use adds the module to the world together with its shutdown handlers. On the world's
// clean shutdown the containers dispose what they bound (the scene containers newest first, then
// the project container) while every scene object is alive; then the scenes are torn down, and a
// component's OnDisable and OnDestroy may still use the services it holds; only then are the
// containers freed, in the same order. A context released meanwhile (a SceneContext's OnDestroy)
// waits for that.

#include "engine/di/Container.h"

#include "engine/core/Trackable.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Component;
class World;
}  // namespace Engine

namespace Engine::DI {

class Contexts {
public:
    explicit Contexts(World& world) : _world(&world) {}
    ~Contexts();
    Contexts(const Contexts&) = delete;
    Contexts& operator=(const Contexts&) = delete;

    // The world's module, added on first use.
    static Contexts& Of(World& world);

    // The application-wide container; nullptr until a ProjectContext has built it.
    Container* Project() const { return _project.get(); }
    bool IsProjectOwner(const Component& owner) const;
    std::size_t SceneContainerCount() const { return _scenes.size(); }
    // The container a context component owns here, or nullptr.
    Container* ContainerOf(const Component& owner) const;

    // A new container owned on behalf of owner (a context component). The project container has no
    // parent; a scene container's parent is the project container, if there is one.
    Container& CreateProject(const Component& owner, std::string name);
    Container& CreateScene(const Component& owner, std::string name);
    // Tears down and frees what owner owns here (the project container takes the scene containers
    // down with it). Does nothing if owner owns nothing.
    void Release(const Component& owner);
    // Dispose (or tear down) the scene containers newest first, then the project container.
    void DisposeAll();
    void TearDownAll();

private:
    struct Entry {
        Handle Owner;
        std::unique_ptr<Container> Value;
    };

    World* _world;
    Handle _projectOwner;
    std::unique_ptr<Container> _project;
    std::vector<Entry> _scenes;
    bool _shuttingDown = false;  // between DisposeAll and TearDownAll: releases wait
};

}  // namespace Engine::DI
