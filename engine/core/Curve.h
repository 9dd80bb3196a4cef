#pragma once
// Curve: an authored curve of keys (time, value, tangents), as used for ease curves of tweens and
// for animation clips. Each key says how the segment that starts at it is interpolated.

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

struct EnumName;

enum class CurveInterpolation : std::int32_t {
    Constant,  // hold the key's value until the next key
    Linear,    // straight line to the next key
    Tangent,   // cubic Hermite with this key's OutTangent and the next key's InTangent
};

// "Constant", "Linear", "Tangent": how content names the interpolations.
std::span<const EnumName> EnumNamesOf(CurveInterpolation);

struct CurveKey {
    float Time = 0.0f;
    float Value = 0.0f;
    float InTangent = 0.0f;
    float OutTangent = 0.0f;
    CurveInterpolation Interpolation = CurveInterpolation::Tangent;

    bool operator==(const CurveKey&) const = default;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);

    // The value at time t; before the first key the first value, after the last the last value.
    // An empty curve is 0 everywhere.
    float Evaluate(float t) const;

    const std::vector<CurveKey>& Keys() const { return _keys; }
    void SetKeys(std::vector<CurveKey> keys);
    bool Empty() const { return _keys.empty(); }
    float StartTime() const { return _keys.empty() ? 0.0f : _keys.front().Time; }
    float EndTime() const { return _keys.empty() ? 0.0f : _keys.back().Time; }

    // Straight from (0, 0) to (1, 1): the identity ease.
    static Curve Linear01();

    bool operator==(const Curve&) const = default;

private:
    std::vector<CurveKey> _keys;  // sorted by time
};

}  // namespace Engine
