#include "engine/ui/UiRenderer.h"

#include "engine/core/World.h"
#include "engine/render/OverlayList.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"

#include <vector>

namespace Engine {

UiRenderer& UiRenderer::Install(World& world, Renderer& renderer) {
    return world.AddModule(std::make_unique<UiRenderer>(world, renderer));
}

UiRenderer::UiRenderer(World& world, Renderer& renderer) : _world(world), _renderer(renderer) {
    _pass = renderer.AddOverlayPass([this](OverlayList& list) { Submit(list); });
}

UiRenderer::~UiRenderer() {
    _renderer.RemoveOverlayPass(_pass);
}

void UiRenderer::Submit(OverlayList& list) {
    std::vector<UiQuad> quads = BuildUiDrawList(_world);
    _lastQuads = 0;
    for (UiQuad& q : quads) {
        OverlayQuad out;
        out.Box = q.Box;
        out.Tint = q.Tint;
        out.CornerRadius = q.CornerRadius;
        out.Rotation = q.Rotation;
        out.UvMin = q.UvMin;
        out.UvMax = q.UvMax;
        out.Gradient = q.Gradient;
        out.TintTop = q.TintTop;
        switch (q.Kind) {
            case UiQuadKind::Solid:
                out.Fill = OverlayFill::Solid;
                break;
            case UiQuadKind::Textured:
                out.Fill = OverlayFill::Texture;
                out.Texture = std::move(q.Texture);
                break;
            case UiQuadKind::Glyph: {
                if (q.GlyphFont == nullptr) {
                    continue;
                }
                // Fonts live in the world's FontLibrary, which never lets one go before the world
                // ends, so the font is a key the backend may keep for its atlas.
                const Font& font = *q.GlyphFont;
                // While its atlas is baking on a worker the text is left out of the frame.
                const std::uint8_t* pixels = font.AtlasPixelsIfReady();
                if (pixels == nullptr) {
                    continue;
                }
                out.Fill = OverlayFill::Glyphs;
                out.Atlas = {&font, font.AtlasWidth(), font.AtlasHeight(), pixels, font.AtlasVersion()};
                break;
            }
        }
        list.Add(std::move(out));
        ++_lastQuads;
    }
}

}  // namespace Engine
