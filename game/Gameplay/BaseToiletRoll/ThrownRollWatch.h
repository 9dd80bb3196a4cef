#pragma once
// Beside a roll on its object: once the roll has been thrown, watches it fly and takes it out of
// the simulation when it has left play, so that the physics of a level costs no more after a
// minute than at its start. A roll has left play when it has fallen below _lowestHeight (off the
// floor, out of sight: its body and volumes leave physics, and it is hidden) or when it has come
// to rest anywhere, or has flown for _longestFlight seconds (its body leaves physics; its volume
// stays where it lies as a fixed obstacle for the rolls thrown after it).
//
// The roll itself stays: the win test counts it, and it still reads as finished.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class RigidBody;
}

namespace Gameplay::BaseToiletRoll {

class ToiletRollBase;

class ThrownRollWatch final : public Engine::Component {
public:
    bool HasLeftPlay() const { return _hasLeftPlay; }
    // Whether it fell out of the room (and was hidden) rather than coming to rest.
    bool FellOff() const { return _fellOff; }

    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void LeavePlay(Engine::RigidBody& body, bool fellOff);

    float _lowestHeight = -10.0f;  // world height; the room's floor lies above it
    float _restSpeed = 0.05f;      // units (and radians) per second
    float _restTime = 0.5f;        // seconds below _restSpeed
    float _longestFlight = 10.0f;  // seconds

    Engine::Ref<ToiletRollBase> _roll;
    Engine::Ref<Engine::RigidBody> _body;
    float _flight = 0.0f;
    float _still = 0.0f;
    bool _hasLeftPlay = false;
    bool _fellOff = false;
};

}  // namespace Gameplay::BaseToiletRoll
