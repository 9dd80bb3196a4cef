#pragma once
// Value types and the rotation convention shared by the whole codebase.
//
// Coordinates: Y up, +Z forward, +X right. Euler angles are in degrees and are applied
// Z first, then X, then Y (rotation = Ry * Rx * Rz). Every Euler conversion in the
// engine and the game goes through EulerToQuat / QuatToEuler so the order never drifts.

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

// An RGBA colour with components in 0..1.
struct Color {
    float R = 1.0f;
    float G = 1.0f;
    float B = 1.0f;
    float A = 1.0f;

    bool operator==(const Color&) const = default;
    Vec4 ToVec4() const { return {R, G, B, A}; }
};

// An axis-aligned rectangle: X, Y of its lower-left corner, then Width, Height.
struct Rect {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;

    bool operator==(const Rect&) const = default;
    bool Contains(Vec2 p) const { return p.x >= X && p.y >= Y && p.x <= X + Width && p.y <= Y + Height; }
    Vec2 Min() const { return {X, Y}; }
    Vec2 Max() const { return {X + Width, Y + Height}; }
    Vec2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
};

// A half-line: Origin plus t * Direction for t >= 0. Direction is normalised by whoever makes it.
struct Ray {
    Vec3 Origin{0.0f};
    Vec3 Direction{0.0f, 0.0f, 1.0f};
    Vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

inline constexpr float DegToRad = 0.017453292f;
inline constexpr float RadToDeg = 57.29578f;

// Euler angles (degrees, Z then X then Y) to a rotation.
Quat EulerToQuat(Vec3 eulerDegrees);

// A rotation to Euler angles in degrees, each brought into 0..360.
Vec3 QuatToEuler(Quat q);

// Brings an angle in degrees into 0..360.
float WrapAngle360(float degrees);

inline Vec3 Forward() {
    return {0.0f, 0.0f, 1.0f};
}
inline Vec3 Up() {
    return {0.0f, 1.0f, 0.0f};
}
inline Vec3 Right() {
    return {1.0f, 0.0f, 0.0f};
}

}  // namespace Engine
