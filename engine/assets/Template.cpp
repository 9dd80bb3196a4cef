/*
 * Turns a tree of detached prototype objects into fresh copies and attaches them to a world. The
 * constructor numbers the prototypes once; CopyDetached then works in two passes, first building
 * the objects and components, then copying component fields through a FieldTape with references
 * redirected by those numbers. Instantiate and InstantiateAll add the attaching and the order in
 * which hooks run. Index and CopyObject must walk the tree in the same order, or fields and
 * references would land on the wrong copies.
 */
#include "engine/assets/Template.h"

#include "engine/assets/internal/FieldTape.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

namespace Engine {

Template::Template(std::string address, std::vector<std::unique_ptr<SceneObject>> roots)
    : _address(std::move(address)), _roots(std::move(roots)) {
    for (const auto& root : _roots) {
        Index(*root);
    }
    // Component slots start after the last object, so they can be given out only once all roots
    // are indexed. A root with two components and a child with one gets slots 0 and 1 for the
    // objects and 2, 3 and 4 for the components.
    const std::size_t objects = _objectCount;
    for (std::size_t i = 0; i < _components.size(); ++i) {
        _slots.emplace_back(_components[i], static_cast<std::uint32_t>(objects + i));
    }
    // CopyDetached finds a slot by binary search on the prototype's address, so the list has to
    // stay in this order.
    std::sort(_slots.begin(), _slots.end());
}

Template::~Template() = default;

const SceneObject& Template::Root() const {
    assert(_roots.size() == 1 && "Root() is for single-rooted templates; use RootAt for a scene's content");
    if (_roots.size() != 1) {
        throw std::logic_error("'" + _address + "' has " + std::to_string(_roots.size()) +
                               " root objects, not one");
    }
    return *_roots.front();
}

// Visits the object, then its components, then its children. Position i in _components is
// therefore also the i-th component that CopyObject creates.
void Template::Index(const SceneObject& object) {
    _slots.emplace_back(&object, static_cast<std::uint32_t>(_objectCount++));
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        _components.push_back(&object.ComponentAt(i));
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Index(object.ChildAt(i));
    }
}

// Builds one object and its subtree but leaves the authored component fields for CopyDetached to
// fill. Both counters run on from root to root and advance in Index's order, which is how a copy
// lands in its prototype's slot.
std::unique_ptr<SceneObject> Template::CopyObject(const SceneObject& source,
                                                  const ComponentRegistry& registry,
                                                  std::vector<Trackable*>& copies, std::size_t& nextObject,
                                                  std::size_t& nextComponent) const {
    auto copy = World::CreateDetached(source.Name());
    copies[nextObject++] = copy.get();
    copy->SetLayer(source.Layer());
    copy->SetActive(source.ActiveSelf());
    const Transform& t = source.GetTransform();
    copy->GetTransform().SetLocal(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    for (std::size_t i = 0; i < source.ComponentCount(); ++i) {
        const Component& prototype = source.ComponentAt(i);
        const ComponentTypeInfo* type = registry.TypeOf(prototype);
        // Thrown while the copy is still detached, so no half-built tree reaches the world and the
        // unique_ptrs free what was made.
        if (type == nullptr || !type->Create) {
            throw std::logic_error("template '" + _address +
                                   "' holds a component type this world has not registered");
        }
        std::unique_ptr<Component> component = type->Create();
        component->SetEnabled(prototype.Enabled());
        copies[_objectCount + nextComponent++] = &copy->AddComponent(std::move(component), type->HookMask);
    }
    for (std::size_t i = 0; i < source.ChildCount(); ++i) {
        copy->AdoptChild(CopyObject(source.ChildAt(i), registry, copies, nextObject, nextComponent));
    }
    return copy;
}

void Template::SetSourcePaths(std::vector<std::pair<const Component*, std::string>> paths) {
    _sourcePaths = std::move(paths);
    std::sort(_sourcePaths.begin(), _sourcePaths.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::string Template::SourcePathOf(const Component& prototype) const {
    auto it = std::lower_bound(_sourcePaths.begin(), _sourcePaths.end(), &prototype,
                               [](const auto& entry, const Component* c) { return entry.first < c; });
    return it != _sourcePaths.end() && it->first == &prototype ? it->second : std::string();
}

std::vector<std::unique_ptr<SceneObject>> Template::CopyDetached(const ComponentRegistry& registry) const {
    std::vector<Trackable*> copies(_objectCount + _components.size(), nullptr);
    std::size_t nextObject = 0;
    std::size_t nextComponent = 0;
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.reserve(_roots.size());
    for (const auto& root : _roots) {
        roots.push_back(CopyObject(*root, registry, copies, nextObject, nextComponent));
    }

    // Fields second, once every copy exists, so that references can be remapped to any of them.
    const Internal::FieldTape::Remap remap = [&](Trackable* target) -> Trackable* {
        // lower_bound gives the first address not below the target, so equality must still be
        // checked: a target outside the template can land on a neighbouring entry or on the end.
        auto it = std::lower_bound(_slots.begin(), _slots.end(), target,
                                   [](const auto& slot, const Trackable* t) { return slot.first < t; });
        return it != _slots.end() && it->first == target ? copies[it->second] : target;
    };
    Internal::FieldTape tape;
    for (std::size_t i = 0; i < _components.size(); ++i) {
        // The prototype is only read: the recorder takes values and never writes them.
        Component& source = *_components[i];
        // The downcast holds because CopyObject fills the slots from _objectCount up with
        // components alone.
        Component& target = *static_cast<Component*>(copies[_objectCount + i]);
        tape.Copy([&](FieldVisitor& v) { source.VisitFields(v); },
                  [&](FieldVisitor& v) { target.VisitFields(v); }, remap);
    }
    return roots;
}

SceneObject& Template::Instantiate(World& world, Transform* parent, Scene* scene,
                                   const BeforeHooks& beforeHooks) const {
    assert(_roots.size() == 1 &&
           "Instantiate copies a single-rooted template; use InstantiateAll for scenes");
    if (_roots.size() != 1) {
        throw std::logic_error("'" + _address + "' cannot be instantiated as one object: it has " +
                               std::to_string(_roots.size()) + " root objects");
    }
    auto roots = CopyDetached(world.Components());
    return world.Attach(std::move(roots.front()), parent, scene, beforeHooks);
}

std::vector<SceneObject*> Template::InstantiateAll(World& world, Scene& scene,
                                                   const BeforeHooks& beforeHooks) const {
    auto roots = CopyDetached(world.Components());
    // Attached switched off, so that the injection step sees every root before any hook runs.
    std::vector<SceneObject*> attached;
    // Switching the roots off overwrites their flags, so they are saved first; a root authored
    // inactive must still be inactive after the last loop.
    std::vector<bool> active;
    for (auto& root : roots) {
        active.push_back(root->ActiveSelf());
        root->SetActive(false);
        attached.push_back(&world.Attach(std::move(root), nullptr, &scene));
    }
    if (beforeHooks) {
        for (SceneObject* root : attached) {
            beforeHooks(*root);
        }
    }
    for (std::size_t i = 0; i < attached.size(); ++i) {
        attached[i]->SetActive(active[i]);
    }
    return attached;
}

}  // namespace Engine
