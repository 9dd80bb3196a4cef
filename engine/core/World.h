#pragma once
// World: the running game's state in one place. It owns the open scenes, the frame loop and the
// per-world services (time, application, random source, main-thread queue, routines, timed
// invocations, component types) and the modules that plug into the frame (physics, tweens, ...).
//
// Frame order of Step(): Input, Physics (fixed 0.02 s steps), Start, Update, MainThread (queued
// work, routines, timed invocations), Tweens, Animation, LateUpdate, Render, EndOfFrame (objects
// destroyed this frame are removed). Each phase runs the engine's own work, then the callbacks that
// modules registered for it, in registration order.

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FramePhase.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <array>
#include <cassert>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

using CallbackId = std::uint64_t;

// When a shutdown handler runs: before the scenes are torn down, while every object and service
// lives (disposers run here), or after every scene has been torn down with its hooks (what the
// objects may have used until their last hook is freed here).
enum class ShutdownStage { BeforeScenes, AfterScenes };

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- Scenes -------------------------------------------------------------------------------
    // Opens an empty scene. The first scene opened becomes the active one.
    Scene& CreateScene(std::string name);
    Scene* ActiveScene() const { return _activeScene; }
    // The active scene's name; empty when there is none.
    const std::string& ActiveSceneName() const;
    void SetActiveScene(Scene& scene);
    std::size_t SceneCount() const { return _scenes.size(); }
    Scene& SceneAt(std::size_t index) const { return *_scenes[index]; }
    Scene* FindScene(const std::string& name) const;
    // Where objects marked to survive scene changes live. Never active, never unloaded.
    Scene& PersistentScene();
    // Destroys the scene's objects and closes it at the end of the frame.
    void UnloadScene(Scene& scene);
    // Opens a new active scene in place of every open scene; the old ones close at the end of
    // the frame, objects marked to survive stay.
    Scene& ReplaceScenes(std::string name);

    // --- Objects ------------------------------------------------------------------------------
    // A new active root object of the active scene (one named "Untitled" is opened if none is).
    SceneObject& CreateObject(std::string name);
    // An object outside any scene; it runs no hooks until Attach.
    static std::unique_ptr<SceneObject> CreateDetached(std::string name);
    // Puts a detached tree into the world, under parent (or as a root of scene, or of the active
    // scene). beforeHooks, if given, sees the attached tree before any creation hook runs; then
    // Awake and OnEnable run for the whole tree. Returns the root.
    SceneObject& Attach(std::unique_ptr<SceneObject> root, Transform* parent = nullptr,
                        Scene* scene = nullptr, const std::function<void(SceneObject&)>& beforeHooks = {});
    // Removal at the end of the frame; until then the object works as before.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);

    // --- Frame --------------------------------------------------------------------------------
    // One frame, unscaledDelta seconds after the previous one.
    void Step(float unscaledDelta);
    bool IsInFrame() const { return _inFrame; }
    FramePhase CurrentPhase() const { return _phase; }
    // True while the engine walks a hierarchy to run its hooks (activation, deactivation, teardown).
    // A re-parenting asked for meanwhile waits until the walk is over (Transform::SetParent).
    bool IsWalkingHierarchy() const { return _hierarchyWalks > 0; }

    CallbackId AddPhaseCallback(FramePhase phase, std::function<void()> callback);
    // Called once per fixed physics step with the step length.
    CallbackId AddFixedStepCallback(std::function<void(float)> callback);
    void RemoveCallback(CallbackId id);

    // --- Services -----------------------------------------------------------------------------
    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    Application& GetApplication() { return _application; }
    Random& GetRandom() { return _random; }
    MainThreadQueue& MainThread() { return _mainThread; }
    RoutineScheduler& Routines() { return _routines; }
    InvokeScheduler& Invokes() { return _invokes; }
    ComponentRegistry& Components() { return _components; }
    const ComponentRegistry& Components() const { return _components; }

    // Modules are world-owned subsystems, one per type, destroyed in reverse order of addition
    // after every scene has been torn down.
    template <class T>
    T& AddModule(std::unique_ptr<T> module) {
        assert(FindModule<T>() == nullptr && "module added twice");
        T& ref = *module;
        _modules.push_back(
            {typeid(T), std::shared_ptr<void>(module.release(), [](void* p) { delete static_cast<T*>(p); })});
        return ref;
    }
    template <class T>
    T* FindModule() const {
        for (const auto& m : _modules) {
            if (m.Type == typeid(T)) {
                return static_cast<T*>(m.Instance.get());
            }
        }
        return nullptr;
    }
    template <class T>
    T& GetModule() const {
        T* m = FindModule<T>();
        assert(m != nullptr && "module not added to this world");
        if (m == nullptr) {
            throw std::logic_error(std::string("module not added to this world: ") + typeid(T).name());
        }
        return *m;
    }

    // --- Shutdown -----------------------------------------------------------------------------
    // Handlers of a stage run newest first when the world shuts down.
    void AddShutdownHandler(std::function<void()> handler, ShutdownStage stage = ShutdownStage::BeforeScenes);
    // The one clean end, in this order: the BeforeScenes handlers (the containers dispose what
    // they bound), every scene torn down with its hooks (OnDisable, OnDestroy), the AfterScenes
    // handlers (the containers free their services). So a component's last hooks may still use
    // the services it was given. Idempotent.
    void Shutdown();
    bool IsShutDown() const { return _shutDown; }

    // The name a component's type is known by, for logs.
    std::string TypeNameOf(const Component& component) const;

private:
    friend class Component;
    friend class SceneObject;
    friend class Transform;
    friend class HierarchyWalk;

    // A SetParent asked for during a walk, made once the walk is over.
    struct DeferredMove {
        Ref<SceneObject> Object;
        Ref<SceneObject> Parent;  // empty with ToRoot: a root of its scene
        bool ToRoot = false;
        KeepWorld Keep = KeepWorld::Yes;
    };
    void DeferMove(SceneObject& object, SceneObject* parent, KeepWorld keep);
    void EndHierarchyWalk();

    struct PhaseCallback {
        CallbackId Id;
        std::function<void()> Call;
    };
    struct FixedCallback {
        CallbackId Id;
        std::function<void(float)> Call;
    };
    struct ModuleEntry {
        std::type_index Type;
        std::shared_ptr<void> Instance;
    };

    // Lifecycle plumbing used by SceneObject and Component.
    void ActivateTree(SceneObject& object);
    void DeactivateTree(SceneObject& object);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AwakeComponent(Component& c);
    void TeardownTree(SceneObject& object);
    void TeardownComponent(Component& c);
    void RemoveComponentNow(Component& c);
    void Register(std::vector<Component*>& list, std::int32_t& index, Component& c);
    void Unregister(std::vector<Component*>& list, std::int32_t& index, std::size_t& holes);
    void Compact(std::vector<Component*>& list, std::size_t& holes, bool late);

    void RunPhase(FramePhase phase);
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void ProcessDestroys();
    void CloseScene(Scene& scene);

    template <class F>
    void CallHook(Component& c, const char* hook, F&& f);

    Time _time;
    Application _application;
    Random _random;
    MainThreadQueue _mainThread;
    ComponentRegistry _components;
    RoutineScheduler _routines{_time};
    InvokeScheduler _invokes{_time};

    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _activeScene = nullptr;
    Scene* _persistentScene = nullptr;

    std::vector<Component*> _updates;
    std::vector<Component*> _lateUpdates;
    std::size_t _updateHoles = 0;
    std::size_t _lateUpdateHoles = 0;
    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<SceneObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;

    std::array<std::vector<PhaseCallback>, static_cast<std::size_t>(FramePhase::Count)> _phaseCallbacks;
    std::vector<FixedCallback> _fixedCallbacks;
    CallbackId _nextCallbackId = 1;
    float _physicsAccumulator = 0.0f;

    std::vector<std::function<void()>> _shutdownHandlers;
    std::vector<std::function<void()>> _finalShutdownHandlers;  // ShutdownStage::AfterScenes
    std::vector<ModuleEntry> _modules;

    int _hierarchyWalks = 0;
    bool _applyingMoves = false;
    std::vector<DeferredMove> _deferredMoves;

    bool _inFrame = false;
    FramePhase _phase = FramePhase::EndOfFrame;
    bool _shutDown = false;
};

}  // namespace Engine
