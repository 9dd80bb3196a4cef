/*
 * Keeps a list of voices, music included, and sums them into a mono output buffer. The control
 * calls only change voice state under the mutex: they append a voice, or set a target level and a
 * per-frame step. Mix, on whichever thread pulls samples, then walks those ramps, advances each
 * voice's position and drops the voices that have ended. The private helpers take no lock
 * themselves, so they must be called with the mutex held; the mutex is not recursive, so a helper
 * may not call a public method that locks.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// The rate is a divisor in Play, PlayMusic and Mix, so it is kept at 1 or more.
Mixer::Mixer(int outputRate) : _outputRate(std::max(1, outputRate)) {}

// Sets up a linear ramp that MixVoice carries out one output frame at a time. At 44100 Hz, a fade
// from 1 to 0 over 0.02 s is 882 frames, a step of about -0.00113.
void Mixer::RampTo(Voice& voice, float target, float seconds, int rate) {
    voice.Target = target;
    const float frames = seconds * static_cast<float>(rate);
    // Less than one frame to ramp over means a jump; this also keeps a fade of 0 seconds from
    // dividing by zero.
    if (frames < 1.0f) {
        voice.Level = target;
        voice.LevelStep = 0.0f;
        return;
    }
    voice.LevelStep = (target - voice.Level) / frames;
}

VoiceId Mixer::Play(std::shared_ptr<const Sound> sound, float volume, float pitch) {
    // Written as a negated comparison so that a NaN pitch is turned away along with zero and
    // negative ones.
    if (!sound || !sound->Clip || sound->Clip->FrameCount() == 0 || !(pitch > 0.0f)) {
        return 0;
    }
    std::lock_guard lock(_mutex);
    // The cap: fade out the oldest voices of this sound until there is room for the new one.
    int active = 0;
    for (const Voice& v : _voices) {
        active += (v.Source == sound && !v.Stopping && !v.IsMusic) ? 1 : 0;
    }
    // New voices are appended and removal keeps the order, so the front of the list is the oldest.
    // With MaxVoices 3 and three active, the first is faded, the count falls to 2 and the loop
    // ends. The faded voice stays in the list until its ramp is done, so VoiceCount can briefly
    // exceed the cap.
    for (Voice& v : _voices) {
        if (active < sound->MaxVoices) {
            break;
        }
        if (v.Source == sound && !v.Stopping && !v.IsMusic) {
            v.Stopping = true;
            RampTo(v, 0.0f, StealFade, _outputRate);
            --active;
        }
    }
    Voice voice;
    voice.Id = _nextId++;
    // When the counter wraps round it skips 0, which callers read as no voice.
    if (_nextId == 0) {
        _nextId = 1;
    }
    // A 22050 Hz wave played into 44100 Hz at pitch 1 moves 0.5 wave frames per output frame;
    // pitch 2 makes it 1.0.
    voice.Step = static_cast<double>(sound->Clip->SampleRate()) / _outputRate * pitch;
    voice.Gain = std::clamp(volume, 0.0f, 1.0f) * sound->Volume;
    voice.Source = std::move(sound);
    _voices.push_back(std::move(voice));
    return _voices.back().Id;
}

void Mixer::Stop(VoiceId id, float fadeSeconds) {
    std::lock_guard lock(_mutex);
    // A voice already fading keeps its first ramp; a second Stop neither restarts nor shortens it.
    if (Voice* v = Find(id); v != nullptr && !v->Stopping) {
        v->Stopping = true;
        RampTo(*v, 0.0f, fadeSeconds, _outputRate);
    }
}

bool Mixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(_mutex);
    return Find(id) != nullptr;
}

int Mixer::ActiveVoices(const Sound& sound) const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [&](const Voice& v) {
        return v.Source.get() == &sound && !v.Stopping && !v.IsMusic;
    }));
}

int Mixer::VoiceCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_voices.size());
}

void Mixer::PlayMusic(std::shared_ptr<const Sound> sound, float volume) {
    if (!sound || !sound->Clip || sound->Clip->FrameCount() == 0) {
        return;
    }
    std::lock_guard lock(_mutex);
    if (Voice* current = MusicVoice(); current != nullptr) {
        // The same sound again only changes the gain; position, level and any pause ramp carry on.
        if (current->Source == sound) {
            current->Gain = std::clamp(volume, 0.0f, 1.0f) * sound->Volume;
            return;
        }
        current->Stopping = true;
        // Clearing the flag before the new voice is added keeps at most one voice marked as music,
        // which MusicVoice relies on.
        current->IsMusic = false;  // from now on only a voice fading out
        RampTo(*current, 0.0f, GainRamp, _outputRate);
    }
    Voice voice;
    voice.Id = _nextId++;
    if (_nextId == 0) {
        _nextId = 1;
    }
    voice.Step = static_cast<double>(sound->Clip->SampleRate()) / _outputRate;
    voice.Gain = std::clamp(volume, 0.0f, 1.0f) * sound->Volume;
    voice.IsMusic = true;
    // Music started during a pause begins at level 0 and holds at its first frame until
    // SetMusicPaused(false) ramps it up.
    voice.Level = _musicPaused ? 0.0f : 1.0f;
    voice.Target = voice.Level;
    voice.Source = std::move(sound);
    _voices.push_back(std::move(voice));
}

void Mixer::StopMusic(float fadeSeconds) {
    std::lock_guard lock(_mutex);
    if (Voice* music = MusicVoice(); music != nullptr) {
        music->Stopping = true;
        music->IsMusic = false;
        RampTo(*music, 0.0f, fadeSeconds, _outputRate);
    }
}

void Mixer::SetMusicPaused(bool paused) {
    std::lock_guard lock(_mutex);
    // Remembered even with no music playing, so that a later PlayMusic starts out paused.
    _musicPaused = paused;
    if (Voice* music = MusicVoice(); music != nullptr) {
        RampTo(*music, paused ? 0.0f : 1.0f, GainRamp, _outputRate);
    }
}

bool Mixer::MusicPaused() const {
    std::lock_guard lock(_mutex);
    return _musicPaused;
}

const Sound* Mixer::Music() const {
    std::lock_guard lock(_mutex);
    const Voice* music = MusicVoice();
    return music != nullptr ? music->Source.get() : nullptr;
}

void Mixer::SetMasterGain(float gain) {
    std::lock_guard lock(_mutex);
    // Only the target moves here; Mix brings the gain actually applied towards it. MasterGain
    // likewise reports the target, not the point the ramp has reached.
    _masterTarget = std::clamp(gain, 0.0f, 1.0f);
}

float Mixer::MasterGain() const {
    std::lock_guard lock(_mutex);
    return _masterTarget;
}

bool Mixer::MixVoice(Voice& voice, std::span<float> out) {
    const Wave& wave = *voice.Source->Clip.Get();
    const std::size_t frames = wave.FrameCount();
    const auto length = static_cast<double>(frames);
    const bool loop = voice.Source->Loop || voice.IsMusic;
    for (float& sample : out) {
        if (voice.LevelStep != 0.0f) {
            voice.Level += voice.LevelStep;
            // The last step may overshoot through rounding, so the level is set exactly to the
            // target, and the tests for 0 below can rely on it.
            if ((voice.LevelStep < 0.0f && voice.Level <= voice.Target) ||
                (voice.LevelStep > 0.0f && voice.Level >= voice.Target)) {
                voice.Level = voice.Target;
                voice.LevelStep = 0.0f;
            }
        }
        // Checked before the sample is added, so a voice stopped at level 0, such as paused music,
        // is removed without a sound.
        if (voice.Stopping && voice.Level <= 0.0f) {
            return false;
        }
        if (voice.IsMusic && _musicPaused && voice.Level <= 0.0f) {
            return true;  // paused: hold the place, make no sound
        }
        // Linear interpolation between neighbouring samples; a looping sound wraps to its start.
        const auto index = static_cast<std::size_t>(voice.Position);
        // At position 2.25 the output is 0.75 of sample 2 plus 0.25 of sample 3.
        const float frac = static_cast<float>(voice.Position - static_cast<double>(index));
        const float a = wave.Sample(index);
        const std::size_t nextIndex = index + 1;
        const float b = nextIndex < frames ? wave.Sample(nextIndex) : (loop ? wave.Sample(0) : 0.0f);
        sample += (a + (b - a) * frac) * voice.Gain * voice.Level;
        voice.Position += voice.Step;
        if (voice.Position >= length) {
            if (!loop) {
                return false;
            }
            // The remainder keeps the fraction, so the loop does not drift, and it also copes with
            // a step longer than the whole wave.
            voice.Position = std::fmod(voice.Position, length);
        }
    }
    return true;
}

void Mixer::Mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    std::lock_guard lock(_mutex);
    // Mixing and removal are one pass: each voice adds itself to the buffer, and a false result
    // erases it.
    std::erase_if(_voices, [&](Voice& v) { return !MixVoice(v, out); });
    // The change per sample that takes the gain across the full 0 to 1 range in GainRamp seconds;
    // a smaller change takes proportionally less time.
    const float rampStep = 1.0f / (GainRamp * static_cast<float>(_outputRate));
    for (float& sample : out) {
        if (_masterGain < _masterTarget) {
            _masterGain = std::min(_masterTarget, _masterGain + rampStep);
        } else if (_masterGain > _masterTarget) {
            _masterGain = std::max(_masterTarget, _masterGain - rampStep);
        }
        // Hard limit: the content is mixed with headroom, so this only catches a pile-up.
        sample = std::clamp(sample * _masterGain, -1.0f, 1.0f);
    }
}

Mixer::Voice* Mixer::Find(VoiceId id) {
    for (Voice& v : _voices) {
        if (v.Id == id) {
            return &v;
        }
    }
    return nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const {
    for (const Voice& v : _voices) {
        if (v.Id == id) {
            return &v;
        }
    }
    return nullptr;
}

Mixer::Voice* Mixer::MusicVoice() {
    for (Voice& v : _voices) {
        if (v.IsMusic) {
            return &v;
        }
    }
    return nullptr;
}

const Mixer::Voice* Mixer::MusicVoice() const {
    for (const Voice& v : _voices) {
        if (v.IsMusic) {
            return &v;
        }
    }
    return nullptr;
}

}  // namespace Engine
