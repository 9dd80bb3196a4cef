/*
 * Drives a world frame by frame and carries its scenes, objects and components from attachment
 * through their hooks to being freed. Attaching wakes an active tree; after that, a component's
 * hooks and its place in the update lists follow whether it is enabled and its object active.
 * Destroying and unloading only mark and queue: the end of the frame runs the teardown hooks and
 * then releases the memory. Hooks may call back into the world at nearly any point, so lists are
 * walked by index, removals leave holes that are closed later, and moves asked for during a
 * hierarchy walk wait until the outermost walk ends.
 */
#include "engine/core/World.h"

#include "engine/core/Log.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace Engine {

namespace {
// ActiveSceneName returns a reference, so the empty answer needs a string that outlives the call.
const std::string EmptyName;
constexpr const char* PersistentSceneName = "DontDestroyOnLoad";
}  // namespace

// Marks a walk over a hierarchy (its children lists are being read by index); when the outermost
// one ends, the moves asked for meanwhile are made.
class HierarchyWalk {
public:
    // Walks nest: ActivateTree opens one per level of recursion, and only the destructor that
    // brings the count back to zero makes the waiting moves.
    explicit HierarchyWalk(World& world) : _world(world) { ++_world._hierarchyWalks; }
    ~HierarchyWalk() { _world.EndHierarchyWalk(); }
    HierarchyWalk(const HierarchyWalk&) = delete;
    HierarchyWalk& operator=(const HierarchyWalk&) = delete;

private:
    World& _world;
};

// Both ends are held as Refs because either object may be freed before the walk ends. ToRoot is
// stored separately since a parent Ref that reads empty could otherwise mean either "make it a
// root" or "the parent has died".
void World::DeferMove(SceneObject& object, SceneObject* parent, KeepWorld keep) {
    _deferredMoves.push_back({Ref<SceneObject>(&object), Ref<SceneObject>(parent), parent == nullptr, keep});
}

void World::EndHierarchyWalk() {
    if (--_hierarchyWalks > 0 || _applyingMoves) {
        return;
    }
    // A move may start walks of its own, which may ask for more moves: they join this loop.
    _applyingMoves = true;
    // The size is read again on each pass and the entry is copied, because SetParent can run hooks
    // that append further moves and make the vector reallocate.
    for (std::size_t i = 0; i < _deferredMoves.size(); ++i) {
        const DeferredMove move = _deferredMoves[i];
        SceneObject* object = move.Object.Get();
        SceneObject* parent = move.Parent.Get();
        if (object == nullptr) {
            continue;
        }
        if (!move.ToRoot && parent == nullptr) {
            Log::Warn("SetParent of '{}' dropped: its new parent was destroyed before the move",
                      object->Name());
            continue;
        }
        // SetParent repeats its checks for cycles and teardown here, against the hierarchy as it
        // is now and not as it was when the hook asked.
        object->GetTransform().SetParent(parent != nullptr ? &parent->GetTransform() : nullptr, move.Keep);
    }
    _deferredMoves.clear();
    _applyingMoves = false;
}

World::World() = default;

World::~World() {
    // Does nothing if the owner already called Shutdown, so an explicit earlier shutdown is fine.
    Shutdown();
    // Modules go last, newest first: scene teardown above may still have needed them.
    while (!_modules.empty()) {
        // Popped one by one, because the order in which a vector destroys its elements is not
        // something to rely on.
        _modules.pop_back();
    }
}

// --- Scenes -------------------------------------------------------------------------------------

Scene& World::CreateScene(std::string name) {
    _scenes.push_back(std::make_unique<Scene>(*this, std::move(name)));
    Scene& scene = *_scenes.back();
    // Only the first scene becomes active by itself; a later one needs SetActiveScene. Scenes are
    // held by pointer, so references to them survive growth of the list.
    if (_activeScene == nullptr) {
        _activeScene = &scene;
    }
    return scene;
}

const std::string& World::ActiveSceneName() const {
    return _activeScene != nullptr ? _activeScene->Name() : EmptyName;
}

void World::SetActiveScene(Scene& scene) {
    assert(&scene != _persistentScene && "the persistent scene cannot be the active scene");
    _activeScene = &scene;
}

// Returns the first match in creation order. The persistent scene is skipped even when its name is
// asked for, while a scene marked for unloading is still found until it is closed.
Scene* World::FindScene(const std::string& name) const {
    for (const auto& s : _scenes) {
        if (s->Name() == name && s.get() != _persistentScene) {
            return s.get();
        }
    }
    return nullptr;
}

// Created on first use and never made active here, so objects made without naming a scene do not
// land in it.
Scene& World::PersistentScene() {
    if (_persistentScene == nullptr) {
        _scenes.push_back(std::make_unique<Scene>(*this, PersistentSceneName));
        _persistentScene = _scenes.back().get();
    }
    return *_persistentScene;
}

void World::UnloadScene(Scene& scene) {
    if (&scene == _persistentScene) {
        Log::Error("The persistent scene cannot be unloaded");
        return;
    }
    // Only a mark: ProcessDestroys closes the scene at the end of the frame, so its objects keep
    // running until then.
    scene._unloading = true;
    if (_activeScene == &scene) {
        // The oldest scene that is neither persistent nor on its way out takes over. If there is
        // none, the active scene stays null and the next CreateObject makes an "Untitled" one.
        _activeScene = nullptr;
        for (const auto& s : _scenes) {
            if (s.get() != _persistentScene && !s->_unloading) {
                _activeScene = s.get();
                break;
            }
        }
    }
}

Scene& World::ReplaceScenes(std::string name) {
    for (const auto& s : _scenes) {
        if (s.get() != _persistentScene) {
            s->_unloading = true;
        }
    }
    // Added after the marking loop, so the new scene is not marked itself. Old and new exist side
    // by side until the end of the frame.
    _scenes.push_back(std::make_unique<Scene>(*this, std::move(name)));
    _activeScene = _scenes.back().get();
    return *_activeScene;
}

void World::CloseScene(Scene& scene) {
    // From here on Attach tears down whatever is added as a root of this scene instead of waking
    // it.
    scene._closing = true;
    {
        // The inner block ends the walk before any root is freed. If this is the outermost walk,
        // waiting moves are settled while the objects still exist.
        HierarchyWalk walk(*this);
        // Newest root first; again until a pass finds none left, so that a root a hook added (or
        // one that a hook's move shifted) is torn down too, not freed without its hooks.
        for (bool again = true; again;) {
            again = false;
            for (std::size_t i = scene._roots.size(); i-- > 0;) {
                // The index is checked again because hooks run by the previous teardown may have
                // changed the list. Roots already torn down are skipped, which is what lets the
                // outer loop finish.
                if (i < scene._roots.size() && !scene._roots[i]->_tearingDown) {
                    TeardownTree(*scene._roots[i]);
                    again = true;
                }
            }
        }
    }
    while (!scene._roots.empty()) {
        scene._roots.pop_back();
    }
    // Frees the scene itself, so the reference passed in is dead afterwards, and later scenes
    // shift down by one index.
    std::erase_if(_scenes, [&](const auto& s) { return s.get() == &scene; });
}

// --- Objects ------------------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name) {
    if (_activeScene == nullptr) {
        CreateScene("Untitled");
    }
    // Goes through Attach with no parent, so a new object's activation follows the same path as
    // that of any attached tree.
    return Attach(CreateDetached(std::move(name)), nullptr, _activeScene);
}

std::unique_ptr<SceneObject> World::CreateDetached(std::string name) {
    return std::make_unique<SceneObject>(std::move(name));
}

SceneObject& World::Attach(std::unique_ptr<SceneObject> root, Transform* parent, Scene* scene,
                           const std::function<void(SceneObject&)>& beforeHooks) {
    assert(root && !root->IsAttached() && "Attach takes a detached object");
    // Taken before the pointer is moved away; the object keeps its address when its owner changes.
    SceneObject& ref = *root;
    if (parent != nullptr) {
        assert(parent->GetObject().GetWorld() == this && "parent belongs to another world");
        parent->GetObject().AdoptChild(std::move(root));
    } else {
        if (scene == nullptr) {
            if (_activeScene == nullptr) {
                CreateScene("Untitled");
            }
            scene = _activeScene;
        }
        ref._parent = nullptr;
        ref.SetWorldAndScene(this, scene);
        ref._transform.ForceInvalidate();
        scene->AddRoot(std::move(root));
    }
    if (ref.IsBeingTornDown() || (ref._parent == nullptr && ref._scene->_closing)) {
        // Under an object (or in a scene) whose teardown has begun: it goes with it, without
        // waking, so it needs no hooks at all.
        Log::Warn("'{}' was attached under '{}', which is being destroyed: it is destroyed with it",
                  ref.Name(), ref._parent != nullptr ? ref._parent->Name() : ref._scene->Name());
        // The object is marked and its components can no longer wake. It stays owned by its dying
        // parent or scene, so the returned reference holds until that is freed.
        TeardownTree(ref);
        return ref;
    }
    // Runs with the object already in its place in the hierarchy but before any Awake, so values
    // set here are visible to the first hook.
    if (beforeHooks) {
        beforeHooks(ref);
    }
    if (ref.ActiveInHierarchy()) {
        ActivateTree(ref);
    }
    return ref;
}

void World::Destroy(SceneObject& object) {
    assert(object.IsAttached() &&
           "Destroy takes an object in the world; a detached one is freed by its owner");
    if (object._destroyPending) {
        return;
    }
    // The object stays alive and active until ProcessDestroys. The flag makes repeated calls
    // harmless, and the queue holds a Ref, so an object freed earlier with its parent simply reads
    // as empty.
    object._destroyPending = true;
    _destroyObjects.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component._destroyPending) {
        return;
    }
    component._destroyPending = true;
    _destroyComponents.emplace_back(&component);
}

// --- Lifecycle ------------------------------------------------------------------------------------

std::string World::TypeNameOf(const Component& component) const {
    if (const ComponentTypeInfo* info = _components.TypeOf(component)) {
        return info->Name;
    }
    // An unregistered type falls back to its C++ name. The demangler allocates its result with
    // malloc, hence the free, which also accepts the null returned on failure.
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : typeid(component).name();
    std::free(demangled);
    return name;
}

// Keeps an exception in one component from stopping the walk or the frame. Callers set their state
// flags before coming here, so a hook that throws counts as run and is not tried again.
template <class F>
void World::CallHook(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("Exception in {} of {} on '{}': {}", hook, TypeNameOf(c), c.GetObject().Name(), e.what());
    } catch (...) {
        Log::Error("Unknown exception in {} of {} on '{}'", hook, TypeNameOf(c), c.GetObject().Name());
    }
}

void World::AwakeComponent(Component& c) {
    if (c._awoken || c._destroyed) {
        return;
    }
    // Set before the hook, so an Awake that activates its own object again does not run twice.
    c._awoken = true;
    CallHook(c, "Awake", [&] { c.Awake(); });
}

void World::EnableComponent(Component& c) {
    // OnEnable and OnDisable alternate strictly: the done flag lets a second enable pass without
    // effect until DisableComponent clears it.
    if (!c._enabled || c._enabledHookDone || c._destroyed) {
        return;
    }
    c._enabledHookDone = true;
    if (c._hookMask & HookUpdate) {
        Register(_updates, c._updateIndex, c);
    }
    if (c._hookMask & HookLateUpdate) {
        Register(_lateUpdates, c._lateUpdateIndex, c);
    }
    // Start runs once in a component's life. The queued flag prevents duplicates: enabling,
    // disabling and enabling again before the Start phase leaves one entry.
    if (!c._started && !c._startQueued) {
        c._startQueued = true;
        _startQueue.emplace_back(&c);
    }
    CallHook(c, "OnEnable", [&] { c.OnEnable(); });
}

// A component that never got its OnEnable gets no OnDisable. An entry left in the start queue is
// not removed here; RunStarts skips it.
void World::DisableComponent(Component& c) {
    if (!c._enabledHookDone) {
        return;
    }
    c._enabledHookDone = false;
    Unregister(_updates, c._updateIndex, _updateHoles);
    Unregister(_lateUpdates, c._lateUpdateIndex, _lateUpdateHoles);
    CallHook(c, "OnDisable", [&] { c.OnDisable(); });
}

// Parent before children, and each component's Awake directly before its own OnEnable, so a
// component cannot assume that later siblings have awoken.
void World::ActivateTree(SceneObject& object) {
    // Indices, not iterators: a hook may add components or children while we walk. None can leave
    // the lists meanwhile: a move asked for by a hook waits for the end of the walk.
    HierarchyWalk walk(*this);
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        if (!object.ActiveInHierarchy()) {
            return;  // a hook switched the object off again
        }
        Component& c = *object._components[i];
        AwakeComponent(c);
        // Asked again because Awake may have switched the object off; the component is then awoken
        // but not enabled, and a later activation completes it.
        if (object.ActiveInHierarchy()) {
            EnableComponent(c);
        }
    }
    for (std::size_t i = 0; i < object._children.size(); ++i) {
        SceneObject& child = *object._children[i];
        if (child._activeSelf && object.ActiveInHierarchy()) {
            ActivateTree(child);
        }
    }
}

void World::DeactivateTree(SceneObject& object) {
    HierarchyWalk walk(*this);
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        if (object.ActiveInHierarchy()) {
            return;  // a hook switched the object on again, and that walk enabled what it needed
        }
        DisableComponent(*object._components[i]);
    }
    for (std::size_t i = 0; i < object._children.size(); ++i) {
        SceneObject& child = *object._children[i];
        // A child that is off by itself was already inactive, so its subtree got its OnDisable
        // calls earlier.
        if (child._activeSelf && !object.ActiveInHierarchy()) {
            DeactivateTree(child);
        }
    }
}

void World::TeardownComponent(Component& c) {
    if (c._destroyed) {
        return;
    }
    // OnDisable comes before OnDestroy, and the destroyed flag goes up between them, so nothing
    // OnDestroy does can enable the component again or tear it down twice.
    DisableComponent(c);
    c._destroyed = true;
    // A component on an object that was never active has not awoken and gets no OnDestroy either.
    if (c._awoken) {
        CallHook(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    // After the hook, so that routines and invokes started inside OnDestroy are stopped too.
    _routines.StopAllFor(c);
    _invokes.CancelAllFor(c);
}

// Runs the hooks and sets the marks but frees nothing; the caller removes the tree from its list
// afterwards. Tearing down a tree twice is harmless, as finished components return at once.
void World::TeardownTree(SceneObject& object) {
    HierarchyWalk walk(*this);
    object._destroyPending = true;
    object._tearingDown = true;
    // Memory is asked for ahead (see SceneObject::Prefetch). Sizes are read again each time: a
    // hook may add components or children.
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        TeardownComponent(*object._components[i]);
    }
    if (!object._children.empty()) {
        SceneObject::PrefetchStart(object._children, 0, 1);
    }
    for (std::size_t i = 0; i < object._children.size(); ++i) {
        SceneObject::PrefetchAhead(object._children, i, 1);
        TeardownTree(*object._children[i]);
    }
}

void World::RemoveComponentNow(Component& c) {
    TeardownComponent(c);
    auto& list = c._object->_components;
    // Searched for only after the teardown, since its hooks may have added components and moved
    // the entry.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        list.erase(it);
    }
}

// The component remembers its position in the list, so leaving it later needs no search.
void World::Register(std::vector<Component*>& list, std::int32_t& index, Component& c) {
    index = static_cast<std::int32_t>(list.size());
    list.push_back(&c);
}

void World::Unregister(std::vector<Component*>& list, std::int32_t& index, std::size_t& holes) {
    if (index < 0) {
        return;
    }
    // Leaves a hole rather than erasing, because RunUpdates or RunLateUpdates may be walking this
    // list. An index of -1 means not registered, which is why DisableComponent can call this for
    // both lists without looking at the hook mask.
    list[static_cast<std::size_t>(index)] = nullptr;
    index = -1;
    ++holes;
}

void World::Compact(std::vector<Component*>& list, std::size_t& holes, bool late) {
    if (holes == 0) {
        return;
    }
    // Closes the holes while keeping the order, and rewrites each remembered index. For [A, null,
    // C], C moves from index 2 to 1 and the list shrinks to two. It must not run while the list is
    // being walked.
    std::size_t out = 0;
    for (Component* c : list) {
        if (c != nullptr) {
            (late ? c->_lateUpdateIndex : c->_updateIndex) = static_cast<std::int32_t>(out);
            list[out++] = c;
        }
    }
    list.resize(out);
    holes = 0;
}

// --- Frame ----------------------------------------------------------------------------------------

CallbackId World::AddPhaseCallback(FramePhase phase, std::function<void()> callback) {
    // One counter serves both kinds of callback, so RemoveCallback can search every list with a
    // bare id.
    const CallbackId id = _nextCallbackId++;
    _phaseCallbacks[static_cast<std::size_t>(phase)].push_back({id, std::move(callback)});
    return id;
}

CallbackId World::AddFixedStepCallback(std::function<void(float)> callback) {
    const CallbackId id = _nextCallbackId++;
    _fixedCallbacks.push_back({id, std::move(callback)});
    return id;
}

void World::RemoveCallback(CallbackId id) {
    // Emptied rather than erased, so a phase being walked keeps its indices.
    for (auto& list : _phaseCallbacks) {
        for (auto& cb : list) {
            if (cb.Id == id) {
                cb.Call = nullptr;
            }
        }
    }
    for (auto& cb : _fixedCallbacks) {
        if (cb.Id == id) {
            cb.Call = nullptr;
        }
    }
}

void World::RunPhase(FramePhase phase) {
    _phase = phase;
    auto& list = _phaseCallbacks[static_cast<std::size_t>(phase)];
    // The size is read on each pass, so a callback registered for this same phase while it runs is
    // still called in this frame.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].Call) {
            continue;
        }
        try {
            // Copy: the callback may register further callbacks and grow the list.
            auto call = list[i].Call;
            // The copy also keeps the function alive while it runs if the callback removes itself,
            // which empties the stored one.
            call();
        } catch (const std::exception& e) {
            Log::Error("Exception in a frame callback: {}", e.what());
        }
    }
    std::erase_if(list, [](const PhaseCallback& cb) { return !cb.Call; });
}

void World::RunStarts() {
    std::vector<Ref<Component>> batch;
    // Swapping the queue out means that components enabled by a Start wait for the next frame's
    // Start phase instead of extending this one.
    batch.swap(_startQueue);
    for (Ref<Component>& ref : batch) {
        Component* c = ref.Get();
        if (c == nullptr) {
            continue;
        }
        // Cleared before the checks; otherwise a component skipped here as disabled could never be
        // queued again.
        c->_startQueued = false;
        if (c->_started || c->_destroyed || !c->_enabledHookDone) {
            continue;  // disabled before its first frame: queued again when enabled
        }
        c->_started = true;
        CallHook(*c, "Start", [&] { c->Start(); });
    }
}

void World::RunUpdates() {
    // The count is fixed up front: components that register during the pass are first updated in
    // the next frame. One disabled during the pass leaves a null that is skipped.
    const std::size_t count = _updates.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _updates[i];
        // A component enabled after this frame's Start phase is already in the list but has not
        // started, so Update never comes before Start.
        if (c != nullptr && c->_started) {
            CallHook(*c, "Update", [&] { c->Update(); });
        }
    }
    Compact(_updates, _updateHoles, false);
}

void World::RunLateUpdates() {
    const std::size_t count = _lateUpdates.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _lateUpdates[i];
        if (c != nullptr && c->_started) {
            CallHook(*c, "LateUpdate", [&] { c->LateUpdate(); });
        }
    }
    Compact(_lateUpdates, _lateUpdateHoles, true);
}

void World::ProcessDestroys() {
    // Hooks first, for everything destroyed this frame (OnDestroy may destroy more: those join
    // this same pass), then the memory, in one sweep per container so that destroying many
    // siblings costs no more than walking them once.
    std::vector<SceneObject*> removed;
    // Lives until the function returns, so a move asked for by any hook below is made only after
    // the memory is released. By then a freed object or parent reads as empty through its Ref.
    HierarchyWalk walk(*this);
    // The outer loop goes on until both queues are used up: tearing down an object may queue
    // components, and the reverse.
    for (std::size_t i = 0, j = 0; i < _destroyObjects.size() || j < _destroyComponents.size();) {
        for (; j < _destroyComponents.size(); ++j) {
            if (Component* c = _destroyComponents[j].Get()) {
                RemoveComponentNow(*c);
            }
        }
        for (; i < _destroyObjects.size(); ++i) {
            // The mark keeps an object from being collected twice, so each appears once in the
            // removed list.
            if (SceneObject* o = _destroyObjects[i].Get(); o != nullptr && !o->_removeNow) {
                TeardownTree(*o);
                o->_removeNow = true;
                removed.push_back(o);
            }
        }
    }
    _destroyComponents.clear();
    _destroyObjects.clear();

    // The lists that lose objects: a parent's children, or a scene's roots (parent nullptr).
    std::vector<std::pair<SceneObject*, Scene*>> lists;
    for (SceneObject* o : removed) {
        // An object below another removed one is freed along with it. Were its own list swept as
        // well, the parent pointer could already be dangling: destroying both P and its child C
        // records only the list that holds P.
        bool diesWithAncestor = false;
        for (const SceneObject* p = o->_parent; p != nullptr; p = p->_parent) {
            diesWithAncestor = diesWithAncestor || p->_removeNow;
        }
        if (diesWithAncestor) {
            continue;
        }
        const std::pair<SceneObject*, Scene*> list{o->_parent, o->_parent != nullptr ? nullptr : o->_scene};
        // Siblings share one entry, so destroying 100 children of one parent sweeps its list once.
        if (std::find(lists.begin(), lists.end(), list) == lists.end()) {
            lists.push_back(list);
        }
    }
    auto removeNow = [](const std::unique_ptr<SceneObject>& o) { return o->_removeNow; };
    for (const auto& [parent, scene] : lists) {
        if (parent != nullptr) {
            parent->_children.EraseIf(removeNow);
        } else {
            std::erase_if(scene->_roots, removeNow);
        }
    }

    for (std::size_t i = 0; i < _scenes.size();) {
        if (_scenes[i]->_unloading) {
            // The index stays put because closing erases the scene and the next one slides into
            // its position.
            CloseScene(*_scenes[i]);
        } else {
            ++i;
        }
    }
    Compact(_updates, _updateHoles, false);
    Compact(_lateUpdates, _lateUpdateHoles, true);
}

void World::Step(float unscaledDelta) {
    if (_shutDown) {
        return;
    }
    _inFrame = true;
    _time.BeginFrame(unscaledDelta);

    RunPhase(FramePhase::Input);

    _phase = FramePhase::Physics;
    // The cap drops time rather than saving it up: after a frame of 0.5 s at scale 1 the
    // accumulator holds 0.1 s, which gives five steps. With frames of about 0.0167 s the first
    // gives no step, and the second reaches 0.0333 s and gives one, leaving 0.0133 s.
    _physicsAccumulator = std::min(_physicsAccumulator + _time.DeltaTime(), Time::MaximumPhysicsTimePerFrame);
    // A small tolerance so that 0.02 s frames give exactly one step each despite rounding.
    while (_physicsAccumulator >= Time::FixedDeltaTime - 1e-5f) {
        _physicsAccumulator -= Time::FixedDeltaTime;
        for (std::size_t i = 0; i < _fixedCallbacks.size(); ++i) {
            if (!_fixedCallbacks[i].Call) {
                continue;
            }
            try {
                auto call = _fixedCallbacks[i].Call;
                call(Time::FixedDeltaTime);
            } catch (const std::exception& e) {
                Log::Error("Exception in a physics step: {}", e.what());
            }
        }
    }
    // The tolerance can let a step run slightly early: 0.019995 s left gives one step and about
    // -0.000005 s, which is reset so that the debt does not build up.
    if (_physicsAccumulator < 0.0f) {
        _physicsAccumulator = 0.0f;
    }
    std::erase_if(_fixedCallbacks, [](const FixedCallback& cb) { return !cb.Call; });
    RunPhase(FramePhase::Physics);

    // The phase is set by hand where the world has work of its own, because that work runs before
    // RunPhase, which sets it for the callbacks.
    _phase = FramePhase::Start;
    RunStarts();
    RunPhase(FramePhase::Start);

    _phase = FramePhase::Update;
    RunUpdates();
    RunPhase(FramePhase::Update);

    _phase = FramePhase::MainThread;
    _mainThread.Drain();
    _routines.Step();
    _invokes.Step();
    RunPhase(FramePhase::MainThread);

    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Animation);

    _phase = FramePhase::LateUpdate;
    RunLateUpdates();
    RunPhase(FramePhase::LateUpdate);

    RunPhase(FramePhase::Render);

    _phase = FramePhase::EndOfFrame;
    // Comes before the EndOfFrame callbacks, so they no longer see the objects destroyed or the
    // scenes unloaded during the frame.
    ProcessDestroys();
    RunPhase(FramePhase::EndOfFrame);
    _inFrame = false;
}

// --- Shutdown -------------------------------------------------------------------------------------

void World::AddShutdownHandler(std::function<void()> handler, ShutdownStage stage) {
    (stage == ShutdownStage::BeforeScenes ? _shutdownHandlers : _finalShutdownHandlers)
        .push_back(std::move(handler));
}

namespace {

void RunShutdownHandlers(std::vector<std::function<void()>>& handlers) {
    while (!handlers.empty()) {
        auto handler = std::move(handlers.back());
        // Taken off the list before it is called, so a handler may add another, which then runs
        // next. The order is newest first.
        handlers.pop_back();
        try {
            handler();
        } catch (const std::exception& e) {
            Log::Error("Exception while shutting down: {}", e.what());
        }
    }
}

}  // namespace

void World::Shutdown() {
    if (_shutDown) {
        return;
    }
    // Set first, so a handler or hook that calls Shutdown or Step again returns at once.
    _shutDown = true;
    RunShutdownHandlers(_shutdownHandlers);
    // Ordinary scenes first, newest first; the persistent scene last.
    for (std::size_t i = _scenes.size(); i-- > 0;) {
        // Checked again because closing a scene erases it and runs hooks that may change the list.
        if (i < _scenes.size() && _scenes[i].get() != _persistentScene) {
            CloseScene(*_scenes[i]);
        }
    }
    if (_persistentScene != nullptr) {
        CloseScene(*_persistentScene);
        _persistentScene = nullptr;
    }
    _activeScene = nullptr;
    // These handlers run when the scenes above and their components are gone, for things that the
    // teardown hooks still needed.
    RunShutdownHandlers(_finalShutdownHandlers);
    _routines.StopAll();
    _startQueue.clear();
    _destroyObjects.clear();
    _destroyComponents.clear();
}

}  // namespace Engine
