/*
 * Derives the pointer's whole look from one clock, _time: OnEnable zeroes it, Update adds the
 * frame's delta, and both end in Pose. Pose works from the rest position and scale that Awake
 * stored, not from the last frame's values, so no drift builds up.
 */
#include "Gameplay/Tutorial/TutorialPointer.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace Gameplay::Tutorial {

void TutorialPointer::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_bobHeight", _bobHeight);
    v.Field("_bobPeriod", _bobPeriod);
    v.Field("_pulse", _pulse);
    v.Field("_showDelay", _showDelay);
    v.Field("_popDuration", _popDuration);
}

void TutorialPointer::Awake() {
    _restPosition = GetTransform().LocalPosition();
    _restScale = GetTransform().LocalScale();
}

void TutorialPointer::OnEnable() {
    _time = 0.0f;
    Pose();
}

void TutorialPointer::Update() {
    _time += GetWorld().GetTime().DeltaTime();
    Pose();
}

void TutorialPointer::Pose() {
    const float shown = _time - _showDelay;
    if (shown < 0.0f) {
        GetTransform().SetLocalScale(Engine::Vec3(0.0f));
        return;
    }
    const float pop = _popDuration > 0.0f ? Engine::Tween::EaseValue(Engine::Tween::Ease::OutBack,
                                                                     std::min(shown / _popDuration, 1.0f))
                                          : 1.0f;
    // 1 at the top of a bob, 0 at the bottom; a bob starts at the top.
    const float phase = _bobPeriod > 0.0f ? shown / _bobPeriod : 0.0f;
    // With the default period of 0.9, shown = 0.45 gives phase 0.5 and a cosine of -1, so up is 0:
    // the authored height and 1.12 times the size. At 0.9 up is 1 again: full height, plain size.
    const float up = 0.5f + 0.5f * std::cos(phase * 2.0f * 3.14159265f);
    GetTransform().SetLocalPosition(_restPosition + Engine::Vec3(0.0f, _bobHeight * up, 0.0f));
    GetTransform().SetLocalScale(_restScale * (pop * (1.0f + _pulse * (1.0f - up))));
}

}  // namespace Gameplay::Tutorial
