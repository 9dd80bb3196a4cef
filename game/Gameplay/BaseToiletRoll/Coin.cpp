/*
 * Builds one tween sequence on the coin's own transform, rise and spin together with a shrink at
 * the end, while _model is only switched on before it and off on completion. Played is raised as
 * soon as the sequence is set up, not when the coin arrives, so listeners get the end point and
 * the wait in advance.
 */
#include "Gameplay/BaseToiletRoll/Coin.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

#include <algorithm>

namespace Gameplay::BaseToiletRoll {

void Coin::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_model", _model);
    v.Field("_durationAnim", _durationAnim);
    v.Field("_durationScale", _durationScale);
    v.Field("_animHeight", _animHeight);
    v.Field("_animRotationSpeed", _animRotationSpeed);
    v.Field("_sound", _sound);
}

void Coin::PlayAnim() {
    Engine::AudioSystem::PlayIn(GetWorld(), _sound);
    if (Engine::SceneObject* model = _model.Get()) {
        model->SetActive(true);
    }
    auto& tweens = Engine::Tween::TweenSystem::Of(GetWorld());
    Engine::Transform& transform = GetTransform();
    // Tied to the coin's object: a level torn down mid-flight kills it without the completion.
    auto sequence = tweens.Sequence();
    sequence.LinkTo(GetObject());
    // Read before any tween runs, so the same point serves as the move's target and as what Played
    // reports.
    const Engine::Vec3 top = transform.Position() + Engine::Vec3(0.0f, _animHeight, 0.0f);
    sequence.Append(tweens.Move(transform, top, _durationAnim));
    transform.SetEulerAngles({90.0f, 0.0f, 0.0f});
    // The default speed of 3 gives 1080 degrees about z, three turns over the whole rise whatever
    // its duration.
    sequence.Join(tweens.Rotate(transform, Engine::Vec3(90.0f, 0.0f, _animRotationSpeed * 360.0f),
                                _durationAnim, Engine::Tween::RotateMode::FullTurns));
    // The shrink ends with the rise, so the coin has vanished when it stops climbing.
    sequence.Insert(_durationAnim - _durationScale,
                    tweens.Scale(transform, Engine::Vec3(0.0f), _durationScale));
    sequence.OnComplete([model = _model] {
        if (Engine::SceneObject* m = model.Get()) {
            m->SetActive(false);
        }
    });
    // With the defaults the wait is 1.0 - 0.25 = 0.75 seconds; a shrink longer than the rise
    // reports 0, not a negative time.
    Played.Raise(top, std::max(0.0f, _durationAnim - _durationScale));
}

}  // namespace Gameplay::BaseToiletRoll
