#pragma once
// Tuning of every roll's animation and of the throw when it finishes, authored as a data record
// ("Toilet roll Animation settings").

#include "engine/core/Fields.h"

#include <string>

namespace StaticData::ToiletRoll {

struct StaticDataToiletRollAnimationSettings {
    // Playback speed of a roll's animation while it rolls either way.
    float AnimatorSpeed = 1.0f;
    // Impulse that throws a finished roll backwards, against its forward direction.
    float ForceFinishRollingForward = 0.0f;
    // Impulse that throws a finished roll upwards.
    float ForceFinishRollingUp = 0.0f;
    // The rolling clip, whose length and frame rate give a roll's frame count.
    std::string NameAnimRolling;

    void VisitFields(Engine::FieldVisitor& v) {
        v.Field("AnimatorSpeed", AnimatorSpeed);
        v.Field("ForceFinishRollingForward", ForceFinishRollingForward);
        v.Field("ForceFinishRollingUp", ForceFinishRollingUp);
        v.Field("NameAnimRolling", NameAnimRolling, Engine::Required);
    }
};

}  // namespace StaticData::ToiletRoll
