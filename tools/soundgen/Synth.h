#pragma once
// The building blocks the game's sounds are made of: oscillators, a seeded noise source,
// envelopes and simple filters, all on plain float buffers. Deterministic: the same code makes
// the same bytes on every machine, so the committed files can be regenerated and compared.

#include <cstdint>
#include <vector>

namespace Tools::SoundGen {

class Synth {
public:
    using Buffer = std::vector<float>;

    explicit Synth(int sampleRate, std::uint32_t seed = 1);

    int SampleRate() const { return _rate; }
    std::size_t Frames(float seconds) const;
    Buffer Silence(float seconds) const;

    // White noise in -1..1 from our own generator.
    float NoiseSample();
    Buffer Noise(float seconds);

    // A sine whose frequency glides exponentially from f0 to f1 over the buffer, with partials
    // at integer or any other multiples (bell-like sounds use 2.76, 5.4).
    struct Partial {
        float Ratio;
        float Gain;
    };
    Buffer Tone(float seconds, float f0, float f1, const std::vector<Partial>& partials) const;

    // Multiplies by an attack of attack seconds (linear) and an exponential decay with time
    // constant decay seconds afterwards.
    void Percussive(Buffer& b, float attack, float decay) const;
    // Multiplies by a linear fade in over in seconds and out over out seconds.
    void Fade(Buffer& b, float in, float out) const;

    // One-pole filters and an RBJ band-pass, in place.
    void LowPass(Buffer& b, float cutoff) const;
    void HighPass(Buffer& b, float cutoff) const;
    void BandPass(Buffer& b, float centre, float q) const;

    // Adds src into dst from start seconds on, scaled by gain; wrap makes what runs past the end
    // come in again at the start (for loops that must join without a seam).
    void MixInto(Buffer& dst, const Buffer& src, float start, float gain, bool wrap = false) const;
    // Scales so that the loudest sample reaches peak.
    static void Normalize(Buffer& b, float peak);

private:
    int _rate;
    std::uint32_t _state;
};

}  // namespace Tools::SoundGen
