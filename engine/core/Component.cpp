/*
 * Connects a component to the world its object lives in. Enabling, routines and delayed calls are
 * all forwarded to that world through GetWorld, so they need an object already placed in one; the
 * component itself keeps only its flags.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <cassert>

namespace Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}

World& Component::GetWorld() const {
    assert(_object != nullptr && _object->GetWorld() != nullptr && "component is not in a world yet");
    return *_object->GetWorld();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _object != nullptr && _object->IsAttached() && _object->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    // Setting the current value again returns here, so the world is told only about real changes.
    if (_enabled == enabled) {
        return;
    }
    // Stored before the checks below, so a switch made while detached or inactive is kept even
    // though the world isn't called.
    _enabled = enabled;
    if (_object == nullptr || !_object->IsAttached() || !_object->ActiveInHierarchy() || _destroyed) {
        return;
    }
    if (enabled) {
        GetWorld().EnableComponent(*this);
    } else {
        GetWorld().DisableComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    // A handle that tests false returns before GetWorld, so it needs no world.
    if (handle) {
        GetWorld().Routines().Stop(handle);
    }
}

void Component::StopAllRoutines() {
    GetWorld().Routines().StopAllFor(*this);
}

void Component::Invoke(std::string_view method, float delaySeconds) {
    World& world = GetWorld();
    // Looks up the most derived type; a method registered only under a base type's entry isn't
    // found.
    const ComponentTypeInfo* type = world.Components().TypeOf(*this);
    if (type == nullptr) {
        Log::Error("Invoke('{}') on '{}': its component type is not registered", method, _object->Name());
        return;
    }
    auto it = type->Invokables.find(std::string(method));
    if (it == type->Invokables.end()) {
        Log::Error(
            "Invoke('{}') on '{}': {} has no invokable method of that name; register it in {}::DescribeType",
            method, _object->Name(), type->Name, type->Name);
        return;
    }
    world.Invokes().Schedule(*this, std::string(method), it->second, delaySeconds);
}

void Component::CancelInvoke() {
    GetWorld().Invokes().CancelAllFor(*this);
}

}  // namespace Engine
