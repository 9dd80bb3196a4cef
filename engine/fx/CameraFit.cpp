#include "engine/fx/CameraFit.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

// One direction of the fit in the camera's own axes: s is the coordinate across the view (right
// or up), z the one along it. A corner is in view when kLow <= (s - ps) / (z - pz) <= kHigh. Both
// bounds are linear in the camera's (ps, pz); the closest pz that satisfies every corner makes the
// two tightest bounds meet.
struct Axis {
    float KLow = 0.0f;
    float KHigh = 0.0f;
    std::array<Vec2, 8> Corners{};                     // (s, z)
    float Low = std::numeric_limits<float>::lowest();  // max of s - kHigh z: ps - kHigh pz >= Low
    float High = std::numeric_limits<float>::max();    // min of s - kLow z:  ps - kLow pz <= High

    void Add(int i, float s, float z) {
        Corners[static_cast<std::size_t>(i)] = {s, z};
        Low = std::max(Low, s - KHigh * z);
        High = std::min(High, s - KLow * z);
    }
    float ClosestZ() const { return (High - Low) / (KHigh - KLow); }
    // The ps at depth pz that leaves as much of the view free on one side as on the other. Any ps
    // between the bounds keeps every corner in view; the free fractions on screen change
    // monotonically with ps, so halving the interval finds the balance.
    float CentreAt(float pz) const {
        float lo = Low + KHigh * pz;
        float hi = High + KLow * pz;
        for (int step = 0; step < 40 && hi - lo > 1e-6f * (1.0f + std::abs(lo)); ++step) {
            const float ps = 0.5f * (lo + hi);
            float top = std::numeric_limits<float>::lowest();
            float bottom = std::numeric_limits<float>::max();
            for (const Vec2& c : Corners) {
                const float slope = (c.x - ps) / (c.y - pz);
                top = std::max(top, slope);
                bottom = std::min(bottom, slope);
            }
            // Moving the camera towards +s moves every corner towards -s on screen.
            if ((KHigh - top) < (bottom - KLow)) {
                lo = ps;
            } else {
                hi = ps;
            }
        }
        return 0.5f * (lo + hi);
    }
};

}  // namespace

std::optional<Vec3> FitCameraPosition(Quat rotation, float fieldOfView, float aspect, Vec3 boxMin,
                                      Vec3 boxMax, FitArea area) {
    if (!(fieldOfView > 0.0f && fieldOfView < 180.0f) || !(aspect > 0.0f) || !std::isfinite(aspect) ||
        !(area.Max.x > area.Min.x) || !(area.Max.y > area.Min.y)) {
        return std::nullopt;
    }
    const float tanV = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float tanH = tanV * aspect;
    const Vec3 right = rotation * Vec3(1.0f, 0.0f, 0.0f);
    const Vec3 up = rotation * Vec3(0.0f, 1.0f, 0.0f);
    const Vec3 forward = rotation * Vec3(0.0f, 0.0f, 1.0f);
    Axis across{.KLow = (2.0f * area.Min.x - 1.0f) * tanH, .KHigh = (2.0f * area.Max.x - 1.0f) * tanH};
    Axis upward{.KLow = (2.0f * area.Min.y - 1.0f) * tanV, .KHigh = (2.0f * area.Max.y - 1.0f) * tanV};
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? boxMax.x : boxMin.x, (i & 2) ? boxMax.y : boxMin.y,
                          (i & 4) ? boxMax.z : boxMin.z);
        const float z = glm::dot(corner, forward);
        across.Add(i, glm::dot(corner, right), z);
        upward.Add(i, glm::dot(corner, up), z);
    }
    // The direction that needs the camera further back decides; the other one centres the box.
    const float pz = std::min(across.ClosestZ(), upward.ClosestZ());
    const Vec3 position = right * across.CentreAt(pz) + up * upward.CentreAt(pz) + forward * pz;
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        return std::nullopt;
    }
    return position;
}

void CameraFit::VisitFields(FieldVisitor& v) {
    v.Field("_boxCenter", _boxCenter);
    v.Field("_boxSize", _boxSize);
    v.Field("_marginMin", _marginMin);
    v.Field("_marginMax", _marginMax);
    v.Field("_useSafeArea", _useSafeArea);
}

void CameraFit::OnEnable() {
    Refit();
}

void CameraFit::LateUpdate() {
    Refit();
}

std::optional<float> CameraFit::FieldOfView() const {
    if (const auto* virtualCamera = GetObject().GetComponent<VirtualCamera>()) {
        return virtualCamera->FieldOfView();
    }
    if (const auto* camera = GetObject().GetComponent<Camera>()) {
        return camera->FieldOfView();
    }
    return std::nullopt;
}

FitArea CameraFit::Area() const {
    const Screen& screen = Screen::Of(GetWorld());
    const auto w = static_cast<float>(screen.Width());
    const auto h = static_cast<float>(screen.Height());
    FitArea area;
    if (_useSafeArea) {
        const Rect safe = screen.SafeArea();
        area.Min = {safe.X / w, safe.Y / h};
        area.Max = {(safe.X + safe.Width) / w, (safe.Y + safe.Height) / h};
    }
    // Margins count in the screen's mean side, sqrt(W x H): the length a canvas that matches width
    // and height equally scales with, so a margin that clears a HUD clears it at any aspect.
    const float mean = std::sqrt(w * h);
    const Vec2 perSide(mean / w, mean / h);
    area.Min += _marginMin * perSide;
    area.Max -= _marginMax * perSide;
    return area;
}

bool CameraFit::Refit() {
    const std::optional<float> fov = FieldOfView();
    if (!fov) {
        return false;
    }
    const Screen& screen = Screen::Of(GetWorld());
    const Vec3 half = glm::abs(_boxSize) * 0.5f;
    const std::optional<Vec3> position = FitCameraPosition(GetTransform().Rotation(), *fov, screen.Aspect(),
                                                           _boxCenter - half, _boxCenter + half, Area());
    if (!position) {
        return false;
    }
    GetTransform().SetPosition(*position);
    return true;
}

}  // namespace Engine
