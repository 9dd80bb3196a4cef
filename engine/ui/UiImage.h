#pragma once
// UiImage: a coloured rectangle, optionally textured, optionally with rounded corners.

#include "engine/ui/Graphic.h"

#include <string>

namespace Engine {

class UiImage final : public Graphic {
public:
    // The texture's content address; empty draws plain colour. Resolved by the UI renderer.
    const std::string& Texture() const { return _texture; }
    void SetTexture(std::string address) { _texture = std::move(address); }
    // Radius of the corners in reference pixels; 0 for sharp corners. Limited to half the
    // shorter side when drawn.
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float r) { _cornerRadius = r < 0.0f ? 0.0f : r; }
    // A vertical gradient: the colour fades from Color() at the bottom edge to ColorTop() at the
    // top one, in one quad (a soft sky costs one fill instead of a stack of translucent bands).
    bool Gradient() const { return _gradient; }
    Color ColorTop() const { return _colorTop; }
    void SetGradient(Color top) {
        _gradient = true;
        _colorTop = top;
    }
    // ColorTop as drawn: tint and group opacity applied, as DrawnColor does to Color.
    Color DrawnColorTop() const { return Drawn(_colorTop); }

    void VisitFields(FieldVisitor& v) override;

private:
    std::string _texture;
    float _cornerRadius = 0.0f;
    bool _gradient = false;
    Color _colorTop;
};

}  // namespace Engine
