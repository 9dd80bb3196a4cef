#pragma once
// A finished roll's coin: it shows, rises while spinning through whole turns, shrinks away at the
// end of the rise and hides again, with a chime as it starts.

#include "engine/audio/Sound.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class SceneObject;
}

namespace Gameplay::BaseToiletRoll {

class Coin final : public Engine::Component {
public:
    void PlayAnim();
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
