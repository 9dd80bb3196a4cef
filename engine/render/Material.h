#pragma once
// Material: how a mesh looks. A colour, optionally multiplied by a texture whose coordinates are
// scaled then offset (uv * scale + offset, repeating), and whether it is see-through.
//
// Texture names: "" is none (plain colour); a procedural texture made in code by name ("paper",
// "wood", "tiles", "checker", "white"); anything else is an image file (PNG) under the content directory,
// e.g. "Textures/Badge.png". A texture that cannot be loaded is logged once and drawn white.

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <string>

namespace Engine {

class Material {
public:
    Material() = default;
    explicit Material(Engine::Color color) : _color(color) {}

    Engine::Color Color() const { return _color; }
    void SetColor(Engine::Color color) { _color = color; }
    const std::string& Texture() const { return _texture; }
    void SetTexture(std::string texture) { _texture = std::move(texture); }
    Vec2 TextureOffset() const { return _textureOffset; }
    void SetTextureOffset(Vec2 offset) { _textureOffset = offset; }
    Vec2 TextureScale() const { return _textureScale; }
    void SetTextureScale(Vec2 scale) { _textureScale = scale; }
    // Drawn after every opaque mesh, back to front, blended by the colour's alpha.
    bool Transparent() const { return _transparent; }
    void SetTransparent(bool transparent) { _transparent = transparent; }
    // Ignores the light: drawn in its own colour (something that glows, UI-like markers in the world).
    bool Unlit() const { return _unlit; }
    void SetUnlit(bool unlit) { _unlit = unlit; }

    void VisitFields(FieldVisitor& v) {
        v.Field("_color", _color);
        v.Field("_texture", _texture);
        v.Field("_textureOffset", _textureOffset);
        v.Field("_textureScale", _textureScale);
        v.Field("_transparent", _transparent);
        v.Field("_unlit", _unlit);
    }

    bool operator==(const Material&) const = default;

private:
    Engine::Color _color;
    std::string _texture;
    Vec2 _textureOffset{0.0f};
    Vec2 _textureScale{1.0f};
    bool _transparent = false;
    bool _unlit = false;
};

}  // namespace Engine
