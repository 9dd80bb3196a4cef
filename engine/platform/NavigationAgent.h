#pragma once
// NavigationAgent: walks its object straight to a destination on the floor plane (XZ) at Speed()
// units per second of scaled time, and stops exactly there. The height (Y) is left as it is; our
// tables are flat, so there is no navigation surface to search.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class NavigationAgent final : public Component {
public:
    // Sets a new goal; only X and Z count. The agent starts walking in the next Update.
    void SetDestination(Vec3 destination);
    Vec3 Destination() const { return _destination; }
    bool HasDestination() const { return _hasDestination; }
    // Forgets the goal; the agent stands where it is.
    void Stop() { _hasDestination = false; }

    float Speed() const { return _speed; }
    void SetSpeed(float unitsPerSecond) { _speed = unitsPerSecond < 0.0f ? 0.0f : unitsPerSecond; }
    // Whether the agent turns to face where it walks.
    bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool turn) { _updateRotation = turn; }

    // True once the agent stands on its destination (and while it has none).
    bool HasArrived() const;
    // Distance left on the floor plane.
    float RemainingDistance() const;

    void Update() override;
    void VisitFields(FieldVisitor& v) override;

private:
    Vec3 _destination{0.0f};
    float _speed = 3.5f;
    bool _updateRotation = true;
    bool _hasDestination = false;
};

}  // namespace Engine
