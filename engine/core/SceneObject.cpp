/*
 * Implements the nodes of the object tree: each owns its children and components and points back
 * to its parent, scene and world. State such as active, destroy pending or tearing down is kept
 * per node, and the queries climb the parent links to combine it. Changes to an attached object's
 * activity, children or components go through the world, which runs the hooks, while a detached
 * one only updates its own lists.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

namespace Engine {

SceneObject::SceneObject(std::string name) : _name(std::move(name)), _transform(*this) {}

SceneObject::~SceneObject() {
    // Children go first, from the end, then the components, from the end. Memory is asked for
    // ahead (see Prefetch).
    if (!_children.empty()) {
        PrefetchStart(_children, _children.size() - 1, -1);
    }
    while (!_children.empty()) {
        PrefetchAhead(_children, _children.size() - 1, -1);
        _children.pop_back();
    }
    while (!_components.empty()) {
        _components.pop_back();
    }
}

void SceneObject::Prefetch(int depth) const {
    if (depth == 0) {
        // The two lists may straddle up to three cache lines.
        const auto* from = reinterpret_cast<const char*>(&_components);
        // The last byte of _children, so this range relies on _components being declared just
        // before it.
        const auto* to = reinterpret_cast<const char*>(&_children + 1) - 1;
        for (const char* at = from; at < to; at += 64) {
            __builtin_prefetch(at);
        }
        // The 64-byte stride can step over the last line: from byte 60 of a line with 100 bytes to
        // cover, it touches offsets 0 and 64, but the end at 99 lies in a third line.
        __builtin_prefetch(to);
        return;
    }
    if (depth == 1) {
        for (const auto& c : _components) {
            __builtin_prefetch(c.get());
        }
    }
    // Above depth 1 nothing of this object is asked for; the call only descends, reading lists
    // that shallower calls requested.
    for (const auto& child : _children) {
        child->Prefetch(depth - 1);
    }
}

namespace {

// The child k steps from at along the walk, or nullptr past either end.
template <class ChildList>
const SceneObject* Along(const ChildList& children, std::size_t at, int step, int k) {
    // Signed arithmetic lets a backward walk run past the front: at 2, step -1, k 5 gives -3 and
    // so nullptr, not a huge index.
    const auto i = static_cast<std::ptrdiff_t>(at) + static_cast<std::ptrdiff_t>(step) * k;
    return i >= 0 && i < static_cast<std::ptrdiff_t>(children.size())
               ? children[static_cast<std::size_t>(i)].get()
               : nullptr;
}

}  // namespace

void SceneObject::PrefetchStart(const ChildList& children, std::size_t at, int step) {
    if (children.size() < PrefetchAlong) {
        return;
    }
    for (int k = 0; k <= PrefetchDepth; ++k) {
        if (const SceneObject* c = Along(children, at, step, k)) {
            // Child at gets depths 0 to 5, the next 0 to 4, and so on to the sixth, which gets
            // only 0. Shallow levels go first because deeper ones read through them.
            for (int depth = 0; depth <= PrefetchDepth - k; ++depth) {
                c->Prefetch(depth);
            }
        }
    }
}

void SceneObject::PrefetchAhead(const ChildList& children, std::size_t at, int step) {
    if (children.size() < PrefetchAlong) {
        return;
    }
    for (int depth = 0; depth <= PrefetchDepth; ++depth) {
        // Depth 5 goes to the next child and depth 0 to the one six steps on. In the destructor
        // with 10 children, at is 9, so child 8 gets depth 5 and child 3 depth 0.
        if (const SceneObject* c = Along(children, at, step, 1 + PrefetchDepth - depth)) {
            c->Prefetch(depth);
        }
    }
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o != nullptr; o = o->_parent) {
        if (!o->_activeSelf) {
            return false;
        }
    }
    return true;
}

bool SceneObject::IsBeingTornDown() const {
    for (const SceneObject* o = this; o != nullptr; o = o->_parent) {
        if (o->_tearingDown) {
            return true;
        }
    }
    return false;
}

bool SceneObject::IsDestroyPending() const {
    for (const SceneObject* o = this; o != nullptr; o = o->_parent) {
        if (o->_destroyPending) {
            return true;
        }
    }
    return false;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    if (IsBeingTornDown()) {
        // Its hooks have run for the last time: switching it off changes nothing that matters,
        // switching it on would wake components that are already destroyed.
        if (active) {
            Log::Warn("SetActive(true) on '{}' refused: it is being destroyed", _name);
        } else {
            _activeSelf = false;
        }
        return;
    }
    // Compared across the change because the own flag may not matter: under an inactive parent
    // both values are false, so the flag is stored and no hooks run.
    const bool before = ActiveInHierarchy();
    _activeSelf = active;
    const bool after = ActiveInHierarchy();
    if (_world == nullptr || before == after) {
        return;
    }
    if (after) {
        _world->ActivateTree(*this);
    } else {
        _world->DeactivateTree(*this);
    }
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component, std::uint32_t hookMask) {
    Component& c = *component;
    c._object = this;
    c._hookMask = hookMask;
    // Listed before its hooks run, so Awake can already find it through GetComponent.
    _components.push_back(std::move(component));
    if (_world != nullptr && ActiveInHierarchy()) {
        _world->AwakeComponent(c);
        // Asked again because Awake may have switched this object or a parent off.
        if (ActiveInHierarchy()) {
            _world->EnableComponent(c);
        }
    }
    return c;
}

SceneObject& SceneObject::CreateChild(std::string name) {
    if (_world != nullptr) {
        return _world->Attach(World::CreateDetached(std::move(name)), &_transform);
    }
    // Detached: the child is linked in directly and no hooks run.
    auto child = World::CreateDetached(std::move(name));
    SceneObject& ref = *child;
    AdoptChild(std::move(child));
    return ref;
}

void SceneObject::MarkSurviveSceneChange() {
    if (_world == nullptr) {
        return;
    }
    if (IsBeingTornDown()) {
        Log::Error(
            "MarkSurviveSceneChange on '{}' refused: it is being destroyed; mark it before its scene "
            "closes (in Awake, for instance)",
            _name);
        return;
    }
    // Only roots belong to a scene's list, so the whole tree around this object moves.
    SceneObject* root = this;
    while (root->_parent != nullptr) {
        root = root->_parent;
    }
    Scene& persistent = _world->PersistentScene();
    if (root->_scene == &persistent) {
        return;
    }
    // Must precede SetWorldAndScene, which overwrites the _scene pointer used here to find the old
    // owner.
    std::unique_ptr<SceneObject> owned = root->_scene->ReleaseRoot(*root);
    assert(owned && "root object not found in its scene");
    root->SetWorldAndScene(_world, &persistent);
    persistent.AddRoot(std::move(owned));
}

void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
    child->_parent = this;
    // Passes this object's world and scene to the whole subtree; both are nullptr while this
    // object is detached.
    child->SetWorldAndScene(_world, _scene);
    child->_transform.ForceInvalidate();
    _children.push_back(std::move(child));
}

void SceneObject::SetWorldAndScene(World* world, Scene* scene) {
    _world = world;
    _scene = scene;
    for (auto& c : _children) {
        c->SetWorldAndScene(world, scene);
    }
}

std::unique_ptr<SceneObject> SceneObject::ReleaseChild(SceneObject& child) {
    auto it =
        std::find_if(_children.begin(), _children.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == _children.end()) {
        return nullptr;
    }
    std::unique_ptr<SceneObject> out = std::move(*it);
    _children.erase(it);
    // Only the parent link is cleared; world and scene keep their old values until the caller sets
    // them.
    out->_parent = nullptr;
    return out;
}

}  // namespace Engine
