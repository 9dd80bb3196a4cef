#include "engine/render/CameraMath.h"

#include <cmath>

namespace Engine {

bool Plane::Raycast(const Ray& ray, float& distance) const {
    const float denom = glm::dot(Normal, ray.Direction);
    if (std::abs(denom) < 1e-7f) {
        distance = 0.0f;
        return false;
    }
    distance = -(glm::dot(Normal, ray.Origin) + Distance) / denom;
    return distance > 0.0f;
}

namespace CameraMath {

namespace {

float TanHalfFov(const CameraView& view) {
    return std::tan(view.FieldOfView * 0.5f * DegToRad);
}

}  // namespace

Mat4 ViewMatrix(const CameraView& view) {
    // Our camera space is left-handed (+Z forward); GL's eye space looks down -Z. Undo the
    // camera's placement, then mirror Z. The mirror flips triangle winding, which the renderer
    // accounts for with glFrontFace.
    const Mat4 worldToCamera =
        glm::mat4_cast(glm::conjugate(view.Rotation)) * glm::translate(Mat4(1.0f), -view.Position);
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * worldToCamera;
}

Mat4 ProjectionMatrix(const CameraView& view) {
    return glm::perspective(view.FieldOfView * DegToRad, view.Aspect(), view.Near, view.Far);
}

Ray ScreenPointToRay(const CameraView& view, Vec3 screen) {
    const float tanV = TanHalfFov(view);
    const float ndcX = screen.x / view.Width * 2.0f - 1.0f;
    const float ndcY = screen.y / view.Height * 2.0f - 1.0f;
    const Vec3 local(ndcX * tanV * view.Aspect(), ndcY * tanV, 1.0f);
    Ray ray;
    ray.Direction = glm::normalize(view.Rotation * local);
    ray.Origin = view.Position + view.Rotation * (local * view.Near);
    return ray;
}

Vec3 WorldToScreenPoint(const CameraView& view, Vec3 world) {
    const Vec3 local = glm::conjugate(view.Rotation) * (world - view.Position);
    const float tanV = TanHalfFov(view);
    // A point in the camera's own plane has no projection; keep it finite rather than infinite.
    const float depth = std::abs(local.z) < 1e-7f ? (local.z < 0.0f ? -1e-7f : 1e-7f) : local.z;
    const float ndcX = local.x / (depth * tanV * view.Aspect());
    const float ndcY = local.y / (depth * tanV);
    return {(ndcX + 1.0f) * 0.5f * view.Width, (ndcY + 1.0f) * 0.5f * view.Height, local.z};
}

Vec3 ScreenToWorldPoint(const CameraView& view, Vec3 screen) {
    const float tanV = TanHalfFov(view);
    const float ndcX = screen.x / view.Width * 2.0f - 1.0f;
    const float ndcY = screen.y / view.Height * 2.0f - 1.0f;
    const Vec3 local(ndcX * tanV * view.Aspect() * screen.z, ndcY * tanV * screen.z, screen.z);
    return view.Position + view.Rotation * local;
}

FrustumPlanes CalculateFrustumPlanes(const CameraView& view) {
    const float tanV = TanHalfFov(view);
    const float tanH = tanV * view.Aspect();
    auto throughEye = [&](Vec3 localNormal) {
        const Vec3 n = glm::normalize(view.Rotation * localNormal);
        return Plane{n, -glm::dot(n, view.Position)};
    };
    const Vec3 forward = view.Forward();
    FrustumPlanes planes;
    // A point (x, y, z) in camera space is inside the left side when x >= -z * tanH, and so on.
    planes[0] = throughEye({1.0f, 0.0f, tanH});
    planes[1] = throughEye({-1.0f, 0.0f, tanH});
    planes[2] = throughEye({0.0f, 1.0f, tanV});
    planes[3] = throughEye({0.0f, -1.0f, tanV});
    planes[4] = Plane{forward, -glm::dot(forward, view.Position + forward * view.Near)};
    planes[5] = Plane{-forward, glm::dot(forward, view.Position + forward * view.Far)};
    return planes;
}

bool IsInside(const FrustumPlanes& planes, Vec3 point) {
    for (const Plane& p : planes) {
        if (p.SignedDistance(point) < 0.0f) {
            return false;
        }
    }
    return true;
}

bool Intersects(const FrustumPlanes& planes, Vec3 centre, float radius) {
    for (const Plane& p : planes) {
        if (p.SignedDistance(centre) < -radius) {
            return false;
        }
    }
    return true;
}

}  // namespace CameraMath

}  // namespace Engine
