/*
 * Moves an object towards a stored goal by one step per Update, measuring only in X and Z. The
 * goal is kept after arrival, so an agent pushed off it walks back until Stop is called.
 */
#include "engine/platform/NavigationAgent.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <cmath>

namespace Engine {

namespace {
Vec2 Flat(Vec3 v) {
    return {v.x, v.z};
}
}  // namespace

void NavigationAgent::SetDestination(Vec3 destination) {
    _destination = destination;
    _hasDestination = true;
}

float NavigationAgent::RemainingDistance() const {
    if (!_hasDestination) {
        return 0.0f;
    }
    return glm::length(Flat(_destination) - Flat(GetTransform().Position()));
}

bool NavigationAgent::HasArrived() const {
    // An exact comparison works because Update copies the goal's X and Z on the last step.
    return RemainingDistance() == 0.0f;
}

void NavigationAgent::Update() {
    if (!_hasDestination) {
        return;
    }
    Transform& t = GetTransform();
    const Vec3 here = t.Position();
    const Vec2 toGoal = Flat(_destination) - Flat(here);
    const float distance = glm::length(toGoal);
    // Keeps the division below away from zero and leaves the facing alone on arrival.
    if (distance == 0.0f) {
        return;
    }
    const float step = _speed * GetWorld().GetTime().DeltaTime();
    if (step >= distance) {
        // Land exactly on the goal rather than a float's width short of it.
        t.SetPosition({_destination.x, here.y, _destination.z});
    } else {
        // With speed 3.5, 0.1 s and a goal 3 along X and 4 along Z, step is 0.35 and the move is
        // (0.21, 0.28).
        const Vec2 moved = Flat(here) + toGoal / distance * step;
        t.SetPosition({moved.x, here.y, moved.y});
    }
    if (_updateRotation) {
        // X comes first so that yaw 0 faces +Z; a goal straight along +X gives 90 degrees.
        const float yaw = std::atan2(toGoal.x, toGoal.y) * RadToDeg;
        t.SetRotation(EulerToQuat({0.0f, yaw, 0.0f}));
    }
}

void NavigationAgent::VisitFields(FieldVisitor& v) {
    v.Field("_speed", _speed);
    v.Field("_updateRotation", _updateRotation);
}

}  // namespace Engine
