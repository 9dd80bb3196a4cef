#pragma once
// A finished roll's coin: it shows, rises while spinning through whole turns, shrinks away at the
// end of the rise and hides again, with a chime as it starts. As it plays it tells whoever
// listens where its rise ends and when it starts to shrink, so the play screen can take the coin
// over from there and fly it to the coin total.

#include "engine/audio/Sound.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class SceneObject;
}

namespace Gameplay::BaseToiletRoll {

class Coin final : public Engine::Component {
public:
    void PlayAnim();
    // Raised by PlayAnim: the world position at the top of the rise and the seconds from now until
    // the coin starts to shrink away there.
    Engine::Event<Engine::Vec3, float> Played;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::SceneObject> _model;
    float _durationAnim = 1.0f;
    float _durationScale = 0.25f;
    float _animHeight = 2.0f;
    float _animRotationSpeed = 3.0f;
    Engine::AssetRef<Engine::Sound> _sound;
};

}  // namespace Gameplay::BaseToiletRoll
