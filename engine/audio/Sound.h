#pragma once
// Sound: one sound of the content as the game plays it: its wave and how it is played. Authored as
// a "Sound" catalog entry (a small JSON file) that names a "Wave" entry (the WAV file):
//   {"clip": "Sounds/Tap.wav", "volume": 0.6, "pitchVariation": 0.06, "maxVoices": 3}
// Game code never names sounds in code; templates hold AssetRef<Sound> fields.

#include "engine/audio/Wave.h"
#include "engine/core/Fields.h"

#include <cstdint>

namespace Engine {

struct Sound {
    AssetRef<Wave> Clip;
    // 0..1, times the volume a play asks for.
    float Volume = 1.0f;
    // Each play picks a pitch factor in 1 +- this (0.05: about a semitone either way), so a
    // sound repeated quickly does not sound like a machine gun.
    float PitchVariation = 0.0f;
    // At most this many voices of this sound at once; the oldest one fades out to make room.
    std::int32_t MaxVoices = 4;
    // Plays until stopped (a rustle that lasts as long as the roll moves, a music loop).
    bool Loop = false;

    void VisitFields(FieldVisitor& v) {
        v.Field("clip", Clip);
        v.Field("volume", Volume);
        v.Field("pitchVariation", PitchVariation);
        v.Field("maxVoices", MaxVoices);
        v.Field("loop", Loop);
    }
};

}  // namespace Engine
