#pragma once
// Camera: the eye the scene is drawn through. Perspective with a vertical field of view; looks
// along +Z of its object with +Y up. The main camera of a world is the first enabled camera of an
// active object marked main, else the first enabled one (scenes are walked in order, objects depth
// first). Screen points are pixels from the lower-left corner of the world's Screen.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/CameraMath.h"

namespace Engine {

class Camera final : public Component {
public:
    // The main camera, or nullptr when the world has none enabled.
    static Camera* Main(World& world);

    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClip() const { return _nearClip; }
    void SetNearClip(float distance) { _nearClip = distance; }
    float FarClip() const { return _farClip; }
    void SetFarClip(float distance) { _farClip = distance; }
    // What the screen is cleared to before the scene is drawn.
    Engine::Color ClearColor() const { return _clearColor; }
    void SetClearColor(Engine::Color color) { _clearColor = color; }
    // Marks this camera as the main one (ties go to the first found).
    bool IsMain() const { return _isMain; }
    void SetIsMain(bool isMain) { _isMain = isMain; }

    // The camera as the maths sees it: its placement now and the world's screen size.
    CameraView View() const;

    Ray ScreenPointToRay(Vec3 screen) const { return CameraMath::ScreenPointToRay(View(), screen); }
    Vec3 WorldToScreenPoint(Vec3 world) const { return CameraMath::WorldToScreenPoint(View(), world); }
    Vec3 ScreenToWorldPoint(Vec3 screen) const { return CameraMath::ScreenToWorldPoint(View(), screen); }
    // Left, right, bottom, top, near, far; normals point inside.
    FrustumPlanes CalculateFrustumPlanes() const { return CameraMath::CalculateFrustumPlanes(View()); }

    void VisitFields(FieldVisitor& v) override;

    // The soft sky blue the game is drawn on unless content says otherwise.
    static constexpr Engine::Color DefaultClearColor{0.62f, 0.82f, 0.95f, 1.0f};

private:
    float _fieldOfView = 60.0f;
    float _nearClip = 0.3f;
    float _farClip = 1000.0f;
    Engine::Color _clearColor = DefaultClearColor;
    bool _isMain = false;
};

}  // namespace Engine
