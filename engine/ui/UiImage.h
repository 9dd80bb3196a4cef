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

    void VisitFields(FieldVisitor& v) override;

private:
    std::string _texture;
    float _cornerRadius = 0.0f;
};

}  // namespace Engine
