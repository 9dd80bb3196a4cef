#include "tools/levelgen/RollSweep.h"

#include "tools/levelgen/RollGeometry.h"
#include "tools/levelgen/StickmanGeometry.h"

#include <algorithm>
#include <cmath>

namespace Tools::LevelGen {

namespace G = RollGeometry;

namespace {

float EndScale(const RollRow& roll) {
    return roll.Stickman ? StickmanGeometry::RollEndScale : G::EndScale;
}

}  // namespace

RollSweep::RollSweep(const LevelRow& level, const RollRow& roll) : _row(roll) {
    // The same length the writer gives the clip: whole frames, at least a second.
    _seconds = std::max(1.0f, std::round(roll.Length / G::Speed * G::FrameRate) / G::FrameRate);
    const float frames = std::ceil(_seconds * G::FrameRate - 1e-4f);
    _rest = std::clamp(static_cast<float>(roll.StartFrame) / frames, 0.0f, 1.0f);
    _runOut = roll.Height > 0.0f ? SupportRunOut(level, roll) : roll.Length;
}

float RollSweep::LiftAt(float n) const {
    const float d = n * _row.Length;
    const float radius = G::Radius * (1.0f + (EndScale(_row) - 1.0f) * n);
    if (_row.Height <= 0.0f || d <= _runOut) {
        return radius;
    }
    const float land = std::min(_row.Length, _runOut + G::FallLength);
    if (d >= land) {
        return radius - _row.Height;
    }
    // Straight between the keys at the edge of the support and at the landing.
    const float from = G::Radius * (1.0f + (EndScale(_row) - 1.0f) * _runOut / _row.Length);
    const float to = G::Radius * (1.0f + (EndScale(_row) - 1.0f) * land / _row.Length) - _row.Height;
    return from + (to - from) * (d - _runOut) / (land - _runOut);
}

RollBody RollSweep::BodyAt(float n) const {
    const float a = _row.Direction * 3.14159265f / 180.0f;
    const float d = n * _row.Length;
    const glm::vec3 centre(_row.X + std::sin(a) * d, _row.Height + LiftAt(n), _row.Z + std::cos(a) * d);
    // The axis lies across the path: a roll turned by a about Y has its right (+x) at (cos a, -sin a).
    const glm::vec3 axis(std::cos(a), 0.0f, -std::sin(a));
    const float radius = G::Radius * (1.0f + (EndScale(_row) - 1.0f) * n);
    return RollBody(centre, axis, radius, G::Width * 0.5f);
}

}  // namespace Tools::LevelGen
