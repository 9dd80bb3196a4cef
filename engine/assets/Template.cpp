/*
 * Turns a tree of prototype objects into live copies in two passes: objects and components are
 * created first, then each component's field values are played back from a recording. That
 * recording, the CopyPlan, is built from the prototypes on the first copy and reused afterwards.
 * The passes meet in a table of copies indexed by slot, through which a reference between two
 * prototypes becomes one between their copies. Index, RecordObjects and CopyObject must walk the
 * tree in the same order, since slots and plan entries are matched by position alone. Instantiate
 * and InstantiateAll attach the detached result to a world.
 */
#include "engine/assets/Template.h"

#include "engine/assets/internal/FieldTape.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <typeindex>

namespace Engine {

// Holds component types rather than registry entries, because the registry is passed in with each
// copy while the plan outlives them all.
struct Template::CopyPlan {
    // An object as a copy starts out, depth first: a copy reads these few lines in order rather
    // than the prototypes spread over the heap.
    struct Object {
        std::string Name;
        Vec3 Position;
        Quat Rotation;
        Vec3 Scale;
        int Layer;
        bool Active;
        // The two counts are all that keeps the tree's shape in the flat list: a root with two
        // leaf children is stored as three entries with Children 2, 0, 0.
        std::uint32_t Components;
        std::uint32_t Children;
    };
    std::vector<Object> Objects;
    std::vector<char> Enabled;  // per component
    Internal::FieldTape Tape;
    std::vector<std::size_t> Starts;           // component i's values: [Starts[i], Starts[i + 1])
    std::vector<const std::type_info*> Types;  // the distinct component types, in order of first use
    std::vector<std::uint32_t> TypeOf;         // per component, its index in Types
};

namespace {

// The table of copies, kept per thread between copies: a level's table is some hundred kilobytes,
// and an allocation that large costs more than filling it.
struct CopyTable {
    std::vector<Trackable*> Copies;
    // Set while a copy on this thread is filling Copies; a nested copy that reused the vector
    // would overwrite slots the outer one still needs.
    bool InUse = false;
};
thread_local CopyTable Table;

}  // namespace

// Component slots can be given out only after all roots are indexed, because they start at the
// final object count. With 2 objects and 3 components, the objects take slots 0 and 1 and the
// components 2, 3 and 4.
Template::Template(std::string address, std::vector<std::unique_ptr<SceneObject>> roots)
    : _address(std::move(address)), _roots(std::move(roots)) {
    for (const auto& root : _roots) {
        Index(*root);
    }
    const std::size_t objects = _objectCount;
    for (std::size_t i = 0; i < _components.size(); ++i) {
        _slots.emplace_back(_components[i], static_cast<std::uint32_t>(objects + i));
    }
    // Ordered by prototype address, so that Plan can find a reference's slot by binary search.
    std::sort(_slots.begin(), _slots.end());
}

// Defined here because a unique_ptr can delete a CopyPlan only where that type is complete.
Template::~Template() = default;

const Template::CopyPlan& Template::Plan() const {
    // Concurrent first callers wait for one build. If the build throws, call_once leaves the flag
    // unset and _plan is untouched, so the next call starts over.
    std::call_once(_planned, [this] {
        auto plan = std::make_unique<CopyPlan>();
        // Maps a referenced prototype to its slot in the table of copies; a target that is not
        // part of this template gives -1.
        const Internal::FieldTape::SlotOf slotOf = [this](const Trackable* target) -> std::int64_t {
            auto it = std::lower_bound(_slots.begin(), _slots.end(), target,
                                       [](const auto& slot, const Trackable* t) { return slot.first < t; });
            return it != _slots.end() && it->first == target ? static_cast<std::int64_t>(it->second) : -1;
        };
        plan->Objects.reserve(_objectCount);
        for (const auto& root : _roots) {
            RecordObjects(*root, *plan);
        }
        plan->Enabled.reserve(_components.size());
        plan->Starts.reserve(_components.size() + 1);
        plan->TypeOf.reserve(_components.size());
        for (Component* prototype : _components) {
            // The prototype is only read: the recorder takes values and never writes them.
            plan->Starts.push_back(
                plan->Tape.Record([&](FieldVisitor& v) { prototype->VisitFields(v); }, slotOf));
            plan->Enabled.push_back(prototype->Enabled() ? 1 : 0);
            const std::type_info& type = typeid(*prototype);
            // Compares the type_info objects by value, since one type can have several of them
            // across shared libraries.
            auto known = std::find_if(plan->Types.begin(), plan->Types.end(),
                                      [&](const std::type_info* t) { return *t == type; });
            // Must come before the push_back below, which may invalidate known. For a new type,
            // known is the end, so the index equals the current size, the very place the type is
            // about to take.
            plan->TypeOf.push_back(static_cast<std::uint32_t>(known - plan->Types.begin()));
            if (known == plan->Types.end()) {
                plan->Types.push_back(&type);
            }
        }
        // Closing bound, so that Starts[i + 1] also exists for the last component.
        plan->Starts.push_back(plan->Tape.Size());
        plan->Tape.Seal();
        _plan = std::move(plan);
    });
    return *_plan;
}

// The assert stops debug builds; the throw keeps the same rule where asserts are compiled out.
const SceneObject& Template::Root() const {
    assert(_roots.size() == 1 && "Root() is for single-rooted templates; use RootAt for a scene's content");
    if (_roots.size() != 1) {
        throw std::logic_error("'" + _address + "' has " + std::to_string(_roots.size()) +
                               " root objects, not one");
    }
    return *_roots.front();
}

// Numbers objects parent first and lists an object's own components before those of its children.
// Changing this order means changing CopyObject too.
void Template::Index(const SceneObject& object) {
    _slots.emplace_back(&object, static_cast<std::uint32_t>(_objectCount++));
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        _components.push_back(&object.ComponentAt(i));
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Index(object.ChildAt(i));
    }
}

void Template::RecordObjects(const SceneObject& object, CopyPlan& plan) {
    const Transform& t = object.GetTransform();
    plan.Objects.push_back({object.Name(), t.LocalPosition(), t.LocalRotation(), t.LocalScale(),
                            object.Layer(), object.ActiveSelf(),
                            static_cast<std::uint32_t>(object.ComponentCount()),
                            static_cast<std::uint32_t>(object.ChildCount())});
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        RecordObjects(object.ChildAt(i), plan);
    }
}

// Rebuilds one object and, recursively, its subtree. The two counters are shared by the whole
// recursion and across roots, so each call picks up the plan where the previous one stopped.
std::unique_ptr<SceneObject> Template::CopyObject(const CopyPlan& plan,
                                                  const std::vector<const ComponentTypeInfo*>& types,
                                                  std::vector<Trackable*>& copies, std::size_t& nextObject,
                                                  std::size_t& nextComponent) const {
    const CopyPlan::Object& source = plan.Objects[nextObject];
    auto copy = World::CreateDetached(source.Name);
    copies[nextObject++] = copy.get();
    copy->Reserve(source.Components, source.Children);
    copy->SetLayer(source.Layer);
    copy->SetActive(source.Active);
    copy->GetTransform().SetLocal(source.Position, source.Rotation, source.Scale);
    // Own components come before children, as in Index; otherwise TypeOf and Enabled would be read
    // for the wrong component.
    for (std::uint32_t i = 0; i < source.Components; ++i) {
        const ComponentTypeInfo* type = types[plan.TypeOf[nextComponent]];
        std::unique_ptr<Component> component = type->Create();
        component->SetEnabled(plan.Enabled[nextComponent] != 0);
        copies[_objectCount + nextComponent++] = &copy->AddComponent(std::move(component), type->HookMask);
    }
    for (std::uint32_t i = 0; i < source.Children; ++i) {
        copy->AdoptChild(CopyObject(plan, types, copies, nextObject, nextComponent));
    }
    return copy;
}

// Replaces all earlier paths and sorts by prototype address, which the binary search in
// SourcePathOf relies on.
void Template::SetSourcePaths(std::vector<std::pair<const Component*, std::string>> paths) {
    _sourcePaths = std::move(paths);
    std::sort(_sourcePaths.begin(), _sourcePaths.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
}

// Gives an empty string for a component that has no recorded path.
std::string Template::SourcePathOf(const Component& prototype) const {
    auto it = std::lower_bound(_sourcePaths.begin(), _sourcePaths.end(), &prototype,
                               [](const auto& entry, const Component* c) { return entry.first < c; });
    return it != _sourcePaths.end() && it->first == &prototype ? it->second : std::string();
}

// The caller owns the returned roots, which belong to no world yet; a template without roots gives
// an empty vector.
std::vector<std::unique_ptr<SceneObject>> Template::CopyDetached(const ComponentRegistry& registry) const {
    const CopyPlan& plan = Plan();
    // Each distinct type is looked up once per copy.
    std::vector<const ComponentTypeInfo*> distinct;
    distinct.reserve(plan.Types.size());
    for (const std::type_info* t : plan.Types) {
        const ComponentTypeInfo* type = registry.Find(std::type_index(*t));
        // Checked for all types before the first object is created, so an unregistered type leaves
        // nothing half copied.
        if (type == nullptr || !type->Create) {
            throw std::logic_error("template '" + _address +
                                   "' holds a component type this world has not registered");
        }
        distinct.push_back(type);
    }

    // A copy made while another is being made on this thread (a component constructor that copies
    // a template) gets a table of its own.
    std::vector<Trackable*> own;
    const bool shared = !Table.InUse;
    std::vector<Trackable*>& copies = shared ? Table.Copies : own;
    // Clears pointers left by the previous copy but keeps the vector's capacity, which is what
    // makes the shared table worthwhile.
    copies.assign(_objectCount + _components.size(), nullptr);
    // Frees the table on every exit, including a throwing component constructor. A nested copy has
    // Shared false and leaves the flag set for the outer copy.
    struct Release {
        bool Shared;
        ~Release() {
            if (Shared) {
                Table.InUse = false;
            }
        }
    } release{shared};
    Table.InUse = true;

    std::size_t nextObject = 0;
    std::size_t nextComponent = 0;
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.reserve(_roots.size());
    for (std::size_t r = 0; r < _roots.size(); ++r) {
        roots.push_back(CopyObject(plan, distinct, copies, nextObject, nextComponent));
    }

    // Fields second, once every copy exists, so that references can be mapped to any of them.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        // The cast holds because slots from _objectCount upward are filled with components only.
        Component& target = *static_cast<Component*>(copies[_objectCount + i]);
        plan.Tape.Play(
            plan.Starts[i], plan.Starts[i + 1], [&](FieldVisitor& v) { target.VisitFields(v); }, copies);
    }
    return roots;
}

// Copies against the registry of the target world, then hands the single root over to it, so
// ownership passes to the world.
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
    std::vector<bool> active;
    for (auto& root : roots) {
        // Saved before switching off, so a root that was authored inactive stays inactive at the
        // end: states true, false, true come back as exactly those.
        active.push_back(root->ActiveSelf());
        root->SetActive(false);
        attached.push_back(&world.Attach(std::move(root), nullptr, &scene));
    }
    if (beforeHooks) {
        for (SceneObject* root : attached) {
            beforeHooks(*root);
        }
    }
    // Starts only after beforeHooks has seen the last root, and switches roots on in template
    // order.
    for (std::size_t i = 0; i < attached.size(); ++i) {
        attached[i]->SetActive(active[i]);
    }
    return attached;
}

}  // namespace Engine
