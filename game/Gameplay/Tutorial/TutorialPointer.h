#pragma once
// The pointer of a tutorial step: an arrow over the roll to tap that pops in, then bobs down
// towards the roll and back up, swelling a little at the bottom of each bob like a finger tapping.
// Each time its object is switched on it starts again: hidden for _showDelay seconds (a later
// step's pointer waits until the roll tapped before it has rolled out of the way), then the pop.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Gameplay::Tutorial {

class TutorialPointer final : public Engine::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    // Seconds since the object was last switched on, in the game's time.
    float ShownFor() const { return _time; }

private:
    void Pose();

    float _bobHeight = 0.3f;    // world units above the authored place at the top of a bob
    float _bobPeriod = 0.9f;    // seconds of one bob, down and up
    float _pulse = 0.12f;       // how much bigger it is at the bottom of a bob
    float _showDelay = 0.0f;    // seconds hidden before it pops in
    float _popDuration = 0.3f;  // seconds of the pop from nothing to full size

    Engine::Vec3 _restPosition{0.0f};
    Engine::Vec3 _restScale{1.0f};
    float _time = 0.0f;
};

}  // namespace Gameplay::Tutorial
