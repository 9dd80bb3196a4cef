#pragma once
// Component: behaviour attached to a SceneObject. The object owns it.
//
// Hooks, in the order the engine calls them:
//   Awake        once, when the object is first active in the hierarchy (even if disabled)
//   OnEnable     each time the component becomes enabled and its object active in the hierarchy
//   Start        once, before the first Update, in the frame's Start phase
//   Update       every frame while enabled and active
//   LateUpdate   every frame, after tweens and animation
//   OnDisable    each time it stops being enabled and active
//   OnDestroy    once, at the end of the frame in which it (or its object) was destroyed
//   OnTrigger*   from the physics step, with the other collider
// An exception escaping a hook is caught at the hook, logged with the object's name, and the
// frame goes on. Override hooks as public members so the frame loop can tell which ones you use.

#include "engine/core/Ref.h"
#include "engine/core/Trackable.h"

#include "engine/core/HookMask.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Collider;
class FieldVisitor;
class Routine;
class SceneObject;
class Transform;
class World;
struct RoutineHandle;

class Component : public Trackable {
public:
    ~Component() override;

    SceneObject& GetObject() const { return *_object; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    // The component's own switch; hooks run only while it is on and its object is active.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // Whether the type overrides any trigger hook (physics skips the others when it reports).
    bool HasTriggerHooks() const { return (_hookMask & HookTrigger) != 0; }

    // Starts a routine hosted by this component: its first step runs before this returns.
    // The routine dies with this component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls the named method after delaySeconds of scaled time. The method must be registered as
    // invokable in the component type's description (see ComponentRegistry).
    void Invoke(std::string_view method, float delaySeconds);
    void CancelInvoke();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }

    // The component's authored fields, for loading from content and for copying templates. See
    // engine/core/Fields.h. A derived class calls its base's version first.
    virtual void VisitFields(FieldVisitor& v) { (void)v; }

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class World;

    SceneObject* _object = nullptr;
    std::uint32_t _hookMask = 0;
    std::int32_t _updateIndex = -1;
    std::int32_t _lateUpdateIndex = -1;
    bool _enabled = true;
    bool _awoken = false;
    bool _enabledHookDone = false;  // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _startQueued = false;
    bool _destroyPending = false;
    bool _destroyed = false;
};

}  // namespace Engine
