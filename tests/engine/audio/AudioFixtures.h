#pragma once
// Sounds made in code for the audio tests: a wave of a known shape and a Sound around it.

#include "engine/audio/Sound.h"

#include <cmath>
#include <memory>
#include <vector>

namespace AudioTests {

// frames samples all at level, at rate Hz.
inline std::shared_ptr<const Engine::Wave> FlatWave(int rate, std::size_t frames, float level) {
    return std::make_shared<const Engine::Wave>(rate, std::vector<float>(frames, level));
}

struct SoundSpec {
    int Rate = 1000;
    std::size_t Frames = 100;
    float Level = 0.5f;
    float Volume = 1.0f;
    std::int32_t MaxVoices = 4;
    bool Loop = false;
    float PitchVariation = 0.0f;
};

inline std::shared_ptr<const Engine::Sound> MakeSound(const SoundSpec& spec) {
    auto sound = std::make_shared<Engine::Sound>();
    sound->Clip.Address = "test";
    sound->Clip.Asset = FlatWave(spec.Rate, spec.Frames, spec.Level);
    sound->Volume = spec.Volume;
    sound->MaxVoices = spec.MaxVoices;
    sound->Loop = spec.Loop;
    sound->PitchVariation = spec.PitchVariation;
    return sound;
}

inline Engine::AssetRef<Engine::Sound> RefTo(std::shared_ptr<const Engine::Sound> sound) {
    Engine::AssetRef<Engine::Sound> ref;
    ref.Address = "test";
    ref.Asset = std::move(sound);
    return ref;
}

inline float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (const float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

}  // namespace AudioTests
