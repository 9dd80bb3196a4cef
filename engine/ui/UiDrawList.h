#pragma once
// The UI of a world as quads on screen, in drawing order: canvases by SortOrder, then each canvas
// depth-first (parents before children). Built on the CPU every frame; the UI renderer only turns
// it into vertices, so what is drawn can be checked without a GPU.

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class Font;
class World;

enum class UiQuadKind : std::uint8_t { Solid, Textured, Glyph };

struct UiQuad {
    UiQuadKind Kind = UiQuadKind::Solid;
    Rect Box;                   // screen pixels from the lower-left corner
    Color Tint;                 // as drawn: colour, tint and group opacity multiplied
    float CornerRadius = 0.0f;  // screen pixels
    float Rotation = 0.0f;      // images: radians, anticlockwise about the box's centre
    Vec2 UvMin{0.0f};
    Vec2 UvMax{1.0f};
    std::string Texture;              // Textured: the texture's address
    const Font* GlyphFont = nullptr;  // Glyph: whose atlas
    bool Gradient = false;            // Tint at the bottom edge, TintTop at the top one
    Color TintTop;
};

// Every visible image and text of the world's active canvases.
std::vector<UiQuad> BuildUiDrawList(World& world);

}  // namespace Engine
