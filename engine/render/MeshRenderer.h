#pragma once
// MeshRenderer: draws one of the meshes the engine builds in code, with a material.
//
// Every mesh is a unit shape centred on its object, scaled by Size (x, y, z):
//   Box       a cube of side 1
//   Cylinder  radius 0.5, height 1 along Y, capped
//   Tube      a cylinder with a hole along Y (a pipe, a ring); InnerRadius is the hole's radius as
//             a fraction of the outer one
//   Sphere    radius 0.5
//   Capsule   Size.x across, Size.y tall along Y (round ends keep their shape)
//   Plane     1 x 1 in XZ, facing +Y (a table top)
//   Quad      1 x 1 in XY, facing -Z (towards a camera that looks along +Z)

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <span>

namespace Engine {

enum class MeshKind : std::int32_t { Box, Cylinder, Tube, Sphere, Capsule, Plane, Quad };
std::span<const EnumName> EnumNamesOf(MeshKind);
const char* ToString(MeshKind kind);

class MeshRenderer final : public Component {
public:
    static void DescribeType(ComponentType<MeshRenderer>& type);

    MeshKind Mesh() const { return _mesh; }
    void SetMesh(MeshKind mesh) { _mesh = mesh; }
    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size) { _size = size; }
    float InnerRadius() const { return _innerRadius; }
    void SetInnerRadius(float fraction) { _innerRadius = fraction; }
    // Whether a soft round shadow is drawn on the renderer's shadow plane under this mesh.
    bool CastShadow() const { return _castShadow; }
    void SetCastShadow(bool cast) { _castShadow = cast; }

    // The material may be changed in place at run time (an animated texture offset, a fade).
    Engine::Material& Material() { return _material; }
    const Engine::Material& Material() const { return _material; }
    void SetMaterial(const Engine::Material& material) { _material = material; }

    // Shortcuts to the material for tweens and animation clips ("TextureOffsetX", ...).
    Vec2 TextureOffset() const { return _material.TextureOffset(); }
    void SetTextureOffset(Vec2 offset) { _material.SetTextureOffset(offset); }
    float TextureOffsetX() const { return _material.TextureOffset().x; }
    void SetTextureOffsetX(float x) { _material.SetTextureOffset({x, _material.TextureOffset().y}); }
    float TextureOffsetY() const { return _material.TextureOffset().y; }
    void SetTextureOffsetY(float y) { _material.SetTextureOffset({_material.TextureOffset().x, y}); }
    Engine::Color Color() const { return _material.Color(); }
    void SetColor(Engine::Color color) { _material.SetColor(color); }
    float Alpha() const { return _material.Color().A; }
    void SetAlpha(float alpha);

    void VisitFields(FieldVisitor& v) override;

private:
    MeshKind _mesh = MeshKind::Box;
    Vec3 _size{1.0f};
    float _innerRadius = 0.35f;
    bool _castShadow = true;
    Engine::Material _material;
};

}  // namespace Engine
