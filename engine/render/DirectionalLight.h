#pragma once
// DirectionalLight: sunlight shining along +Z of its object, plus the ambient light that keeps
// the shadowed side of things bright (this game has no harsh blacks). The renderer uses the first
// enabled light it finds; a scene without one gets a soft default from above and in front.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class DirectionalLight final : public Component {
public:
    // The direction the light travels in (world space).
    Vec3 Direction() const;

    Engine::Color Color() const { return _color; }
    void SetColor(Engine::Color color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    // Light reaching every surface from every side, added before the sunlight.
    Engine::Color Ambient() const { return _ambient; }
    void SetAmbient(Engine::Color ambient) { _ambient = ambient; }

    void VisitFields(FieldVisitor& v) override;

    static constexpr Engine::Color DefaultColor{1.0f, 0.97f, 0.92f, 1.0f};
    static constexpr Engine::Color DefaultAmbient{0.45f, 0.47f, 0.52f, 1.0f};

private:
    Engine::Color _color = DefaultColor;
    float _intensity = 0.75f;
    Engine::Color _ambient = DefaultAmbient;
};

}  // namespace Engine
