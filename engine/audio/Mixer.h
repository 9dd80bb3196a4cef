#pragma once
// Mixer: the voices that are sounding and the music, mixed into one mono stream of floats.
//
// Thread-safe: the game starts and stops voices on the main thread while the sound device's own
// thread pulls samples with Mix. Nothing here touches the world or SDL, so tests and tools mix
// by hand and look at the samples.
//
// Every start and stop is a short ramp, never a jump, so nothing clicks: a voice taking the place
// of the oldest one of its sound fades that one out over StealFade seconds, a stop fades over what
// the caller asks, the master gain (mute) and the music's pause ramp over GainRamp seconds.

#include "engine/audio/Sound.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace Engine {

using VoiceId = std::uint32_t;  // 0 is never a voice

class Mixer {
public:
    static constexpr float StealFade = 0.005f;
    static constexpr float GainRamp = 0.02f;

    explicit Mixer(int outputRate);

    int OutputRate() const { return _outputRate; }

    // Starts sound at volume x the sound's volume, at pitch (1: as recorded). When MaxVoices of
    // this sound are already sounding, the oldest fades out. Returns the voice, or 0 for no sound.
    VoiceId Play(std::shared_ptr<const Sound> sound, float volume, float pitch);
    // Fades the voice out over fadeSeconds (0: at once); unknown or finished voices are ignored.
    void Stop(VoiceId voice, float fadeSeconds);
    // True while the voice sounds (also while it fades out).
    bool IsPlaying(VoiceId voice) const;
    // Voices of sound that are not fading out: what the cap counts.
    int ActiveVoices(const Sound& sound) const;
    // Every voice that still makes sound, music included.
    int VoiceCount() const;

    // The one music stream: loops until another is played or it is stopped. Playing the sound
    // that is already the music keeps it going from where it is.
    void PlayMusic(std::shared_ptr<const Sound> sound, float volume);
    void StopMusic(float fadeSeconds);
    // Paused music keeps its place and goes on from there.
    void SetMusicPaused(bool paused);
    bool MusicPaused() const;
    const Sound* Music() const;

    // 0..1 over everything; a mute is 0. Ramps, so a mute in the middle of a sound does not click.
    void SetMasterGain(float gain);
    float MasterGain() const;

    // Fills out with the next out.size() samples and advances every voice by that much.
    void Mix(std::span<float> out);

private:
    struct Voice {
        VoiceId Id = 0;
        std::shared_ptr<const Engine::Sound> Source;
        double Position = 0.0;  // in frames of the wave
        double Step = 1.0;      // wave frames per output frame
        float Gain = 1.0f;
        float Level = 1.0f;  // the ramp that fades in, out and to a pause
        float Target = 1.0f;
        float LevelStep = 0.0f;  // per output frame, towards Target
        bool Stopping = false;   // removed once Level reaches 0
        bool IsMusic = false;
    };

    static void RampTo(Voice& voice, float target, float seconds, int rate);
    // Adds one voice into out; false once it has ended.
    bool MixVoice(Voice& voice, std::span<float> out);
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    Voice* MusicVoice();
    const Voice* MusicVoice() const;

    const int _outputRate;
    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    VoiceId _nextId = 1;
    bool _musicPaused = false;
    float _masterGain = 1.0f;
    float _masterTarget = 1.0f;
};

}  // namespace Engine
