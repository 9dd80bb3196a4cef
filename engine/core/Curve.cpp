#include "engine/core/Curve.h"

#include "engine/core/Fields.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

namespace {

constexpr std::array<EnumName, 3> InterpolationNames{{
    {"Constant", static_cast<std::int32_t>(CurveInterpolation::Constant)},
    {"Linear", static_cast<std::int32_t>(CurveInterpolation::Linear)},
    {"Tangent", static_cast<std::int32_t>(CurveInterpolation::Tangent)},
}};

}  // namespace

std::span<const EnumName> EnumNamesOf(CurveInterpolation) {
    return InterpolationNames;
}

Curve::Curve(std::vector<CurveKey> keys) {
    SetKeys(std::move(keys));
}

void Curve::SetKeys(std::vector<CurveKey> keys) {
    _keys = std::move(keys);
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.Time < b.Time; });
}

float Curve::Evaluate(float t) const {
    if (_keys.empty()) {
        return 0.0f;
    }
    // NaN fails every comparison below and would send the search past the last key: it reads as
    // the start. Infinities fall on the ends like any other time outside the keys.
    if (std::isnan(t) || t <= _keys.front().Time) {
        return _keys.front().Value;
    }
    if (t >= _keys.back().Time) {
        return _keys.back().Value;
    }
    auto next = std::upper_bound(_keys.begin(), _keys.end(), t,
                                 [](float x, const CurveKey& k) { return x < k.Time; });
    // Keys made in code may hold a NaN time, which breaks the order the search relies on.
    if (next == _keys.begin() || next == _keys.end()) {
        return next == _keys.end() ? _keys.back().Value : _keys.front().Value;
    }
    const CurveKey& b = *next;
    const CurveKey& a = *(next - 1);
    const float span = b.Time - a.Time;
    if (span <= 0.0f) {
        return b.Value;
    }
    const float u = (t - a.Time) / span;
    switch (a.Interpolation) {
        case CurveInterpolation::Constant:
            return a.Value;
        case CurveInterpolation::Linear:
            return a.Value + (b.Value - a.Value) * u;
        case CurveInterpolation::Tangent:
            break;
    }
    // Cubic Hermite; tangents are slopes in value per second, hence the span factor.
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float h00 = 2 * u3 - 3 * u2 + 1;
    const float h10 = u3 - 2 * u2 + u;
    const float h01 = -2 * u3 + 3 * u2;
    const float h11 = u3 - u2;
    return h00 * a.Value + h10 * span * a.OutTangent + h01 * b.Value + h11 * span * b.InTangent;
}

Curve Curve::Linear01() {
    return Curve({{0.0f, 0.0f, 1.0f, 1.0f, CurveInterpolation::Linear},
                  {1.0f, 1.0f, 1.0f, 1.0f, CurveInterpolation::Linear}});
}

}  // namespace Engine
