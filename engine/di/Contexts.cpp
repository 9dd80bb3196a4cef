/*
 * Keeps one project container and a list of scene containers per world, each found by the handle
 * of the component that owns it. Scene containers take the project container as parent, so the
 * project must exist before a scene that needs its bindings. Shutdown runs in two steps:
 * everything is disposed before the scenes go and freed after them, with a flag that makes
 * releases in between do nothing.
 */
#include "engine/di/Contexts.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

namespace Engine::DI {

Contexts::~Contexts() {
    TearDownAll();
}

Contexts& Contexts::Of(World& world) {
    if (Contexts* existing = world.FindModule<Contexts>()) {
        return *existing;
    }
    Contexts& added = world.AddModule(std::make_unique<Contexts>(world));
    // Registered only when the module is first added, so each handler runs once per world. The
    // lambdas capture the module itself, not the local name, and stay valid after this returns.
    world.AddShutdownHandler([&added] { added.DisposeAll(); }, ShutdownStage::BeforeScenes);
    world.AddShutdownHandler([&added] { added.TearDownAll(); }, ShutdownStage::AfterScenes);
    return added;
}

bool Contexts::IsProjectOwner(const Component& owner) const {
    return _project != nullptr && _projectOwner == owner.GetHandle();
}

Container* Contexts::ContainerOf(const Component& owner) const {
    if (IsProjectOwner(owner)) {
        return _project.get();
    }
    auto it = std::find_if(_scenes.begin(), _scenes.end(),
                           [&](const Entry& e) { return e.Owner == owner.GetHandle(); });
    return it == _scenes.end() ? nullptr : it->Value.get();
}

Container& Contexts::CreateProject(const Component& owner, std::string name) {
    assert(_project == nullptr && "the project container is built once");
    _project = std::make_unique<Container>(std::move(name), nullptr, _world);
    _projectOwner = owner.GetHandle();
    return *_project;
}

Container& Contexts::CreateScene(const Component& owner, std::string name) {
    assert(ContainerOf(owner) == nullptr && "a scene context builds one container");
    // With no project container the parent is null and the scene stands alone. The returned
    // reference points at the heap object, so it survives growth of the list.
    _scenes.push_back(
        {owner.GetHandle(), std::make_unique<Container>(std::move(name), _project.get(), _world)});
    return *_scenes.back().Value;
}

void Contexts::Release(const Component& owner) {
    if (_shuttingDown) {
        return;  // freed with every other container once the scenes are gone
    }
    if (IsProjectOwner(owner)) {
        // Scene containers hang off the project container: they go first, and for good.
        TearDownAll();
        return;
    }
    auto it = std::find_if(_scenes.begin(), _scenes.end(),
                           [&](const Entry& e) { return e.Owner == owner.GetHandle(); });
    if (it == _scenes.end()) {
        return;
    }
    // Taken out of the list before tearing down, so a disposer that reaches back here sees a
    // consistent list.
    std::unique_ptr<Container> container = std::move(it->Value);
    _scenes.erase(it);
    container->TearDown();
}

void Contexts::DisposeAll() {
    // Set before the loop so that a disposer releasing its context cannot erase from the list
    // being indexed.
    _shuttingDown = true;
    // Newest first: three scenes are disposed as 2, 1, 0.
    for (std::size_t i = _scenes.size(); i-- > 0;) {
        _scenes[i].Value->Dispose();
    }
    if (_project != nullptr) {
        _project->Dispose();
    }
}

void Contexts::TearDownAll() {
    _shuttingDown = false;
    // Emptiness is tested afresh each round, since a teardown may itself release another scene.
    while (!_scenes.empty()) {
        std::unique_ptr<Container> container = std::move(_scenes.back().Value);
        _scenes.pop_back();
        container->TearDown();
    }
    if (_project != nullptr) {
        // Moved out first, so lookups made during the teardown find no project.
        std::unique_ptr<Container> project = std::move(_project);
        _projectOwner = {};
        project->TearDown();
    }
}

}  // namespace Engine::DI
