#pragma once
// SceneObject: a named node of a scene with a Transform and components.
//
// Ownership: a scene owns its root objects, an object owns its children and its components.
// Objects are made by World::CreateObject, SceneObject::CreateChild or by instantiating a template;
// World::Destroy removes one (with its children) at the end of the frame.
//
// A detached object (made by World::CreateDetached, or a template's prototype) belongs to no scene
// and runs no hooks until World::Attach puts it into one.

#include "engine/core/Component.h"
#include "engine/core/HookMask.h"
#include "engine/core/SmallVector.h"
#include "engine/core/Trackable.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

class Scene;
class World;

// Layers group objects for ray casts. The engine sets one layer aside: objects on it are never hit
// by the default ray cast.
inline constexpr int DefaultLayer = 0;
inline constexpr int IgnoreRaycastLayer = 2;
inline constexpr int LayerCount = 32;

class SceneObject final : public Trackable {
public:
    explicit SceneObject(std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // 0..31; DefaultLayer unless set.
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer < 0 || layer >= LayerCount ? DefaultLayer : layer; }

    // Active in the hierarchy only if this object and every parent is active.
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    // Runs the Awake / OnEnable or OnDisable hooks of the subtree at once. A hook may switch the
    // same objects back: the walk then stops where the other one took over, so nothing ends half
    // on. Switching on an object that is being torn down is refused (logged).
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    // The scene and world of an attached object; nullptr for a detached one.
    Scene* GetScene() const { return _scene; }
    World* GetWorld() const { return _world; }
    bool IsAttached() const { return _world != nullptr; }
    // True once Destroy has been called on this object or an ancestor.
    bool IsDestroyPending() const;
    // True once this object's teardown (OnDisable, OnDestroy) has begun, or an ancestor's: from then
    // on it cannot be moved, switched on or kept through a scene change.
    bool IsBeingTornDown() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AddComponent(std::move(component), HookMaskOf<T>());
        return ref;
    }
    // Adds a component made elsewhere (the component registry); hookMask from HookMaskOf<T>.
    Component& AddComponent(std::unique_ptr<Component> component, std::uint32_t hookMask);

    // The first component of this object (not its parents or children) that is a T (a class or
    // an interface it implements), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (c->_destroyed) {
                continue;
            }
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->_destroyed) {
                out.push_back(t);
            }
        }
        return out;
    }
    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o != nullptr; o = o->_parent) {
            if (T* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    // This object first, then its descendants depth-first.
    template <class T>
    T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (const auto& child : _children) {
            if (T* t = child->GetComponentInChildren<T>()) {
                return t;
            }
        }
        return nullptr;
    }

    std::size_t ComponentCount() const { return _components.size(); }
    Component& ComponentAt(std::size_t index) const { return *_components[index]; }

    // A new active child at the local origin. Hooks run at once if this object is attached.
    SceneObject& CreateChild(std::string name);

    // Keeps this object's root through scene changes (moved to the world's persistent scene).
    // Refused (logged) for an object that is being torn down.
    void MarkSurviveSceneChange();

    SceneObject* ParentObject() const { return _parent; }
    std::size_t ChildCount() const { return _children.size(); }
    SceneObject& ChildAt(std::size_t index) const { return *_children[index]; }

    // Adds a detached subtree as the last child. Used by World::Attach and template copies.
    void AdoptChild(std::unique_ptr<SceneObject> child);
    // Room for this many components and children, so that a copy of a known tree grows its lists
    // with one allocation each.
    void Reserve(std::size_t components, std::size_t children) {
        _components.reserve(components);
        _children.reserve(children);
    }

private:
    friend class Scene;
    friend class Transform;
    friend class World;

    void SetWorldAndScene(World* world, Scene* scene);
    std::unique_ptr<SceneObject> ReleaseChild(SceneObject& child);

    // A level torn down is tens of thousands of objects and components spread over the heap, and
    // its walks wait on memory more than they work, so they ask for memory ahead. Prefetch(depth)
    // asks for one level of this object's subtree: at 0 its lists (where it keeps its first
    // components and children), at 1 its components and its children's lists, at 2 their
    // components and their children's lists, and so on; each level reads only lists the level
    // before asked for. A walk along a list of children calls PrefetchAhead before it visits
    // children[at] (step 1 walking to the end, -1 to the front): the next children are asked for a
    // level each, the nearest the deepest, so each child's subtree arrives a level per step and is
    // all there when the walk reaches it. PrefetchStart, before the first step, gives the nearest
    // the levels earlier steps would have. Deep enough for a roll's levels; only along lists long
    // enough for it to matter (a level's rolls): the subtrees under them come in with them.
    static constexpr int PrefetchDepth = 5;
    static constexpr std::size_t PrefetchAlong = 8;
    using ChildList = SmallVector<std::unique_ptr<SceneObject>, 2>;
    void Prefetch(int depth) const;
    static void PrefetchStart(const ChildList& children, std::size_t at, int step);
    static void PrefetchAhead(const ChildList& children, std::size_t at, int step);

    std::string _name;
    bool _activeSelf = true;
    int _layer = DefaultLayer;
    bool _destroyPending = false;
    bool _removeNow = false;    // torn down this frame, freed in the end-of-frame sweep
    bool _tearingDown = false;  // its teardown has begun (TeardownTree)
    Transform _transform;
    // Inline up to a few, which is what almost every object of a level has (see SmallVector).
    SmallVector<std::unique_ptr<Component>, 4> _components;
    ChildList _children;
    SceneObject* _parent = nullptr;
    Scene* _scene = nullptr;
    World* _world = nullptr;
};

}  // namespace Engine
