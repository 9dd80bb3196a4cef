#pragma once
// Wave: the samples of one sound, mono, as floats in -1..1 at the file's own sample rate. The
// mixer resamples on the fly, so content can pick whatever rate suits the sound.

#include <vector>

namespace Engine {

class Wave {
public:
    Wave() = default;
    Wave(int sampleRate, std::vector<float> samples)
        : _sampleRate(sampleRate), _samples(std::move(samples)) {}

    int SampleRate() const { return _sampleRate; }
    const std::vector<float>& Samples() const { return _samples; }
    std::size_t FrameCount() const { return _samples.size(); }
    // Length in seconds; 0 for an empty wave.
    float Seconds() const {
        return _sampleRate > 0 ? static_cast<float>(_samples.size()) / static_cast<float>(_sampleRate) : 0.0f;
    }

private:
    int _sampleRate = 0;
    std::vector<float> _samples;
};

}  // namespace Engine
