#include "engine/core/Math.h"

#include <cmath>

namespace Engine {

Quat EulerToQuat(Vec3 e) {
    const Quat qx = glm::angleAxis(e.x * DegToRad, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(e.y * DegToRad, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(e.z * DegToRad, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

float WrapAngle360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) {
        a += 360.0f;
    }
    // fmod can hand back 360 for values a hair below a multiple of 360 after the addition.
    if (a >= 360.0f) {
        a -= 360.0f;
    }
    return a;
}

Vec3 QuatToEuler(Quat q) {
    // R = Ry * Rx * Rz; glm matrices are column-major, so m[c][r] is row r, column c.
    const Mat3 m = glm::mat3_cast(glm::normalize(q));
    const float m12 = m[2][1];
    const float sx = glm::clamp(-m12, -1.0f, 1.0f);
    const float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: z is folded into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapAngle360(x * RadToDeg), WrapAngle360(y * RadToDeg), WrapAngle360(z * RadToDeg)};
}

}  // namespace Engine
