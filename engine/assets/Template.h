#pragma once
// Template: a loaded tree of objects (a prefab), kept as detached prototype objects with their
// components and field values. Instantiating copies the prototypes field by field through the
// types' own VisitFields: no JSON is read again.
//
// References inside the template (a component naming a sibling object or component) point at the
// copy's counterpart in each copy; references that lead outside the template are copied as they are.

#include "engine/core/SceneObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {

namespace Internal {
class FieldTape;
}

class ComponentRegistry;
struct ComponentTypeInfo;
class Scene;
class Trackable;
class World;

class Template {
public:
    // Sees the attached copy before any Awake or OnEnable of it runs (dependency injection).
    using BeforeHooks = std::function<void(SceneObject&)>;

    // Takes detached prototype roots whose components are all registered component types. A
    // template asset has exactly one root (the loader refuses any other count); a scene's content
    // may have any number, none included: an empty scene opens empty.
    Template(std::string address, std::vector<std::unique_ptr<SceneObject>> roots);
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    const std::string& Address() const { return _address; }
    std::size_t RootCount() const { return _roots.size(); }
    const SceneObject& RootAt(std::size_t index) const { return *_roots[index]; }
    // The single root of a template. Only for single-rooted content (every template asset):
    // asserts otherwise, and throws std::logic_error where assertions are compiled out.
    const SceneObject& Root() const;
    // Objects in the whole tree, roots included.
    std::size_t ObjectCount() const { return _objectCount; }

    // Copies the (single-rooted) tree into the world: under parent, else as a root of scene, else
    // of the active scene. beforeHooks sees the whole copy first, then Awake and OnEnable run for
    // the whole tree. Returns the copy's root. Single-rooted content only, as Root(). Main thread.
    SceneObject& Instantiate(World& world, Transform* parent = nullptr, Scene* scene = nullptr,
                             const BeforeHooks& beforeHooks = {}) const;
    // Copies every root into scene; references between roots are remapped too. beforeHooks sees
    // every copied root before any hook of any of them runs. Main thread.
    std::vector<SceneObject*> InstantiateAll(World& world, Scene& scene,
                                             const BeforeHooks& beforeHooks = {}) const;

    // Detached copies of every root, with references remapped.
    std::vector<std::unique_ptr<SceneObject>> CopyDetached(const ComponentRegistry& registry) const;

    // Where a prototype component was authored: the JSON pointer of its object in the file
    // ("/objects/4/components/1"), so that a check of the loaded content can name the place of a
    // fault; empty for a component the loader did not read from a file.
    std::string SourcePathOf(const Component& prototype) const;
    // Set by the loader, before the template is shared.
    void SetSourcePaths(std::vector<std::pair<const Component*, std::string>> paths);

private:
    // What every copy repeats, worked out at the first copy: the prototypes' field values on one
    // tape (references inside the tree as slots of the copy), where each component's values begin,
    // and each component's type as an index into the template's distinct types.
    struct CopyPlan;

    void Index(const SceneObject& object);
    const CopyPlan& Plan() const;
    static void RecordObjects(const SceneObject& object, CopyPlan& plan);
    std::unique_ptr<SceneObject> CopyObject(const CopyPlan& plan,
                                            const std::vector<const ComponentTypeInfo*>& types,  // distinct
                                            std::vector<Trackable*>& copies, std::size_t& nextObject,
                                            std::size_t& nextComponent) const;

    std::string _address;
    std::vector<std::unique_ptr<SceneObject>> _roots;
    std::size_t _objectCount = 0;
    std::vector<Component*> _components;  // depth first, in object order
    // Every prototype object and component, sorted by address, with its slot in a copy: objects
    // take slots 0..ObjectCount-1 depth first, components the slots after them.
    std::vector<std::pair<const Trackable*, std::uint32_t>> _slots;
    std::vector<std::pair<const Component*, std::string>> _sourcePaths;  // sorted by component
    mutable std::once_flag _planned;
    mutable std::unique_ptr<CopyPlan> _plan;
};

}  // namespace Engine
