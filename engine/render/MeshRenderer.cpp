/*
 * Holds the mesh names, the properties that animation can drive and the fields of a MeshRenderer.
 * Texture offsets and alpha live in the material, so animating them changes this renderer's own
 * copy.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentRegistry.h"

#include <array>

namespace Engine {

namespace {
// Entries must stay in the order of MeshKind's values, since ToString uses the value as an index.
constexpr std::array<EnumName, 7> MeshKindNames{
    {{"Box", 0}, {"Cylinder", 1}, {"Tube", 2}, {"Sphere", 3}, {"Capsule", 4}, {"Plane", 5}, {"Quad", 6}}};
}  // namespace

std::span<const EnumName> EnumNamesOf(MeshKind) {
    return MeshKindNames;
}

const char* ToString(MeshKind kind) {
    // A negative value turns into a huge index here, so it also ends up as "?".
    const auto index = static_cast<std::size_t>(kind);
    return index < MeshKindNames.size() ? MeshKindNames[index].Name.data() : "?";
}

void MeshRenderer::DescribeType(ComponentType<MeshRenderer>& type) {
    type.Animatable("TextureOffsetX", &MeshRenderer::TextureOffsetX, &MeshRenderer::SetTextureOffsetX);
    type.Animatable("TextureOffsetY", &MeshRenderer::TextureOffsetY, &MeshRenderer::SetTextureOffsetY);
    type.Animatable("Alpha", &MeshRenderer::Alpha, &MeshRenderer::SetAlpha);
}

void MeshRenderer::SetAlpha(float alpha) {
    // Color() returns a copy, so the changed colour has to be set back; red, green and blue are
    // kept.
    Engine::Color c = _material.Color();
    c.A = alpha;
    _material.SetColor(c);
}

void MeshRenderer::VisitFields(FieldVisitor& v) {
    v.Field("_mesh", _mesh);
    v.Field("_size", _size);
    v.Field("_innerRadius", _innerRadius);
    v.Field("_castShadow", _castShadow);
    v.Field("_material", _material);
}

}  // namespace Engine
