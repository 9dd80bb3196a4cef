#pragma once
// Camera maths with no GL in it, so that headless runs cast rays through screen points exactly
// as the window does. A camera looks along +Z of its rotation with +Y up; screen points are
// pixels from the lower-left corner of the viewport.

#include "engine/core/Math.h"

#include <array>

namespace Engine {

// A plane as normal . p + Distance = 0. Points with a positive signed distance lie on the side
// the normal points to.
struct Plane {
    Vec3 Normal{0.0f, 1.0f, 0.0f};
    float Distance = 0.0f;

    float SignedDistance(Vec3 point) const { return glm::dot(Normal, point) + Distance; }
    // True when the ray is not parallel to the plane and meets it ahead of its origin (at a
    // distance greater than 0 along its direction); distance is set in both cases where defined.
    bool Raycast(const Ray& ray, float& distance) const;
};

// The frustum planes in this order, every normal pointing into the view volume.
enum class FrustumSide { Left = 0, Right = 1, Bottom = 2, Top = 3, Near = 4, Far = 5 };
using FrustumPlanes = std::array<Plane, 6>;

// Everything the maths needs to know about a camera.
struct CameraView {
    Vec3 Position{0.0f};
    Quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float FieldOfView = 60.0f;  // vertical, degrees
    float Near = 0.3f;
    float Far = 1000.0f;
    float Width = 540.0f;  // viewport, pixels
    float Height = 960.0f;

    float Aspect() const { return Width / Height; }
    Vec3 Forward() const { return Rotation * Vec3(0.0f, 0.0f, 1.0f); }
};

namespace CameraMath {

// World to GL eye space (right-handed, looking down -Z), and eye space to clip space.
Mat4 ViewMatrix(const CameraView& view);
Mat4 ProjectionMatrix(const CameraView& view);

// The ray from the camera through a screen point (z is ignored); its origin lies on the near
// plane, its direction is normalised. The centre of the screen gives the camera's forward.
Ray ScreenPointToRay(const CameraView& view, Vec3 screen);

// x, y: pixels from the lower-left corner; z: distance in front of the camera along its forward.
// A point behind the camera has z < 0 and mirrored x, y: check z before using them.
Vec3 WorldToScreenPoint(const CameraView& view, Vec3 world);

// The inverse of WorldToScreenPoint: the point at z units in front of the camera under x, y.
Vec3 ScreenToWorldPoint(const CameraView& view, Vec3 screen);

FrustumPlanes CalculateFrustumPlanes(const CameraView& view);

// Inside or on every plane.
bool IsInside(const FrustumPlanes& planes, Vec3 point);
// A sphere that touches the volume (cheap and conservative near the corners).
bool Intersects(const FrustumPlanes& planes, Vec3 centre, float radius);

}  // namespace CameraMath

}  // namespace Engine
