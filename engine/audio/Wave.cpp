/*
 * Turns float samples into 16-bit ones, scaled by 32767 so that 1.0 still fits: 1.0 becomes 32767,
 * -1.0 becomes -32767 and 0.5 rounds to 16384.
 */
#include "engine/audio/Wave.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Wave::Wave(int sampleRate, const std::vector<float>& samples) : _sampleRate(sampleRate) {
    _samples.reserve(samples.size());
    for (const float s : samples) {
        const float clipped = std::clamp(s, -1.0f, 1.0f);  // lets NaN through: kept as silence
        _samples.push_back(std::isnan(clipped) ? std::int16_t{0}
                                               : static_cast<std::int16_t>(std::lround(clipped * 32767.0f)));
    }
}

}  // namespace Engine
