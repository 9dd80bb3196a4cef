/*
 * Builds sounds as buffers of float samples at one sample rate. Tone, Noise and Silence create
 * buffers, the envelopes and filters reshape them in place, MixInto layers them, and Normalize
 * sets the final level. Only the noise generator changes the object's state, so with a given seed
 * the order of noise calls decides which samples each one gets. Filters start from rest on every
 * call and carry nothing over between buffers.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tools::SoundGen {

namespace {
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;
}

// Xorshift never leaves a state of zero, so a zero seed is replaced by 1.
Synth::Synth(int sampleRate, std::uint32_t seed) : _rate(sampleRate), _state(seed == 0 ? 1 : seed) {}

// Negative times count as zero. At 22050 Hz, 0.12 s gives 2646 samples.
std::size_t Synth::Frames(float seconds) const {
    return static_cast<std::size_t>(std::lround(std::max(0.0f, seconds) * static_cast<float>(_rate)));
}

Synth::Buffer Synth::Silence(float seconds) const {
    return Buffer(Frames(seconds), 0.0f);
}

float Synth::NoiseSample() {
    // xorshift32: small, fast and the same everywhere.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // Dividing the 32-bit state by 2^31 gives 0 to 2, and the subtraction shifts that to -1 to 1.
    return static_cast<float>(_state) / 2147483648.0f - 1.0f;
}

Synth::Buffer Synth::Noise(float seconds) {
    Buffer b(Frames(seconds));
    for (float& s : b) {
        s = NoiseSample();
    }
    return b;
}

Synth::Buffer Synth::Tone(float seconds, float f0, float f1, const std::vector<Partial>& partials) const {
    Buffer b(Frames(seconds));
    const float n = static_cast<float>(std::max<std::size_t>(1, b.size()));
    std::vector<float> phase(partials.size(), 0.0f);
    for (std::size_t i = 0; i < b.size(); ++i) {
        // The pitch glides by equal ratios, not equal steps: from 520 to 330 Hz the midpoint is
        // about 414 Hz, not 425. Both frequencies must be above zero.
        const float f = f0 * std::pow(f1 / f0, static_cast<float>(i) / n);
        float s = 0.0f;
        for (std::size_t p = 0; p < partials.size(); ++p) {
            const float fp = f * partials[p].Ratio;
            // Partials above the Nyquist frequency would fold back as noise: leave them out.
            if (fp < 0.45f * static_cast<float>(_rate)) {
                s += std::sin(phase[p]) * partials[p].Gain;
            }
            // Phase is accumulated per sample, so a changing pitch causes no jumps in the wave. It
            // advances even while a partial is left out.
            phase[p] += TwoPi * fp / static_cast<float>(_rate);
            if (phase[p] > TwoPi) {
                phase[p] -= TwoPi;
            }
        }
        b[i] = s;
    }
    return b;
}

void Synth::Percussive(Buffer& b, float attack, float decay) const {
    const float rate = static_cast<float>(_rate);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // An attack of zero never reaches the division. After the attack, the level falls to about
        // 37% with every further decay seconds.
        const float env = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        b[i] *= env;
    }
}

void Synth::Fade(Buffer& b, float in, float out) const {
    const float rate = static_cast<float>(_rate);
    const float total = static_cast<float>(b.size()) / rate;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        float env = 1.0f;
        // A length of zero skips that side and its division. Where both fades overlap, their gains
        // multiply.
        if (in > 0.0f && t < in) {
            env *= t / in;
        }
        if (out > 0.0f && t > total - out) {
            env *= std::max(0.0f, (total - t) / out);
        }
        b[i] *= env;
    }
}

void Synth::LowPass(Buffer& b, float cutoff) const {
    // The share of the gap to the input closed per sample: 250 Hz at 22050 Hz gives about 0.069.
    const float a = 1.0f - std::exp(-TwoPi * cutoff / static_cast<float>(_rate));
    float y = 0.0f;
    for (float& s : b) {
        y += a * (s - y);
        s = y;
    }
}

// Subtracts a running low-pass of the input, leaving what lies above the cutoff.
void Synth::HighPass(Buffer& b, float cutoff) const {
    const float a = 1.0f - std::exp(-TwoPi * cutoff / static_cast<float>(_rate));
    float low = 0.0f;
    for (float& s : b) {
        low += a * (s - low);
        s -= low;
    }
}

void Synth::BandPass(Buffer& b, float centre, float q) const {
    // The band-pass of the audio EQ cookbook (constant 0 dB peak gain).
    const float w = TwoPi * centre / static_cast<float>(_rate);
    const float alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    const float b0 = alpha / a0;
    const float b2 = -alpha / a0;
    const float a1 = -2.0f * std::cos(w) / a0;
    const float a2 = (1.0f - alpha) / a0;
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    for (float& s : b) {
        // The input is kept because s is overwritten, while the next two samples still need the
        // unfiltered value. The filter's b1 is zero, so x1 has no term.
        const float x = s;
        const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        s = y;
    }
}

// The destination never grows. With 10 samples, a 4-sample source starting at 8 lands on 8, 9, 0
// and 1 when wrapping, and otherwise stops after 9.
void Synth::MixInto(Buffer& dst, const Buffer& src, float start, float gain, bool wrap) const {
    if (dst.empty()) {
        return;
    }
    const std::size_t at = Frames(start);
    for (std::size_t i = 0; i < src.size(); ++i) {
        std::size_t j = at + i;
        if (j >= dst.size()) {
            if (!wrap) {
                break;
            }
            j %= dst.size();
        }
        dst[j] += src[i] * gain;
    }
}

void Synth::Normalize(Buffer& b, float peak) {
    float loudest = 0.0f;
    for (const float s : b) {
        loudest = std::max(loudest, std::abs(s));
    }
    // Silence has no peak to scale by and stays as it is. Quiet buffers are raised as well as loud
    // ones lowered: a loudest sample of 0.5 with peak 0.8 scales by 1.6.
    if (loudest > 0.0f) {
        for (float& s : b) {
            s *= peak / loudest;
        }
    }
}

}  // namespace Tools::SoundGen
