#pragma once
// Wave: the samples of one sound, mono, 16 bits each as WAV files hold them (half what floats
// would take: the music alone is 320 KB so), at the file's own sample rate. The mixer reads them
// as floats in -1..1 and resamples on the fly, so content can pick whatever rate suits the sound.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class Wave {
public:
    Wave() = default;
    Wave(int sampleRate, std::vector<std::int16_t> samples)
        : _sampleRate(sampleRate), _samples(std::move(samples)) {}
    // Samples made in code, in -1..1 (beyond is clipped), kept to the nearest 16-bit step.
    Wave(int sampleRate, const std::vector<float>& samples);

    int SampleRate() const { return _sampleRate; }
    const std::vector<std::int16_t>& Samples() const { return _samples; }
    // Sample i in -1..1: a 16-bit value over 32768, exact in a float.
    float Sample(std::size_t i) const { return static_cast<float>(_samples[i]) * (1.0f / 32768.0f); }
    std::size_t FrameCount() const { return _samples.size(); }
    // Length in seconds; 0 for an empty wave.
    float Seconds() const {
        return _sampleRate > 0 ? static_cast<float>(_samples.size()) / static_cast<float>(_sampleRate) : 0.0f;
    }

private:
    int _sampleRate = 0;
    std::vector<std::int16_t> _samples;
};

}  // namespace Engine
