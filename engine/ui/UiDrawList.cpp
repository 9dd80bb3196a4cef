/*
 * Flattens the active canvases of a world into a list of screen quads, back to front. Canvases are
 * collected from the scene roots and sorted, then each tree is walked with parents before
 * children, adding one quad per visible image and one per glyph. PointerRouter's HitTest collects
 * and sorts canvases in the same way but reads them from the top down, so a change of order here
 * must be made there too.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// The element's box on screen and how far it is turned about the screen's z axis. An upright
// element is its screen rectangle; a turned one keeps its own width and height, centred where its
// centre lands, and the backend turns the corners.
Rect ScreenBox(const UiRect& rect, float& rotation) {
    // The angle is read from where the rotation sends the x axis. For a turned element, ScreenRect
    // would give the larger bounds around its corners, so the box is built from its own size: 200
    // x 100 at scale 0.5, centred at (300, 400), gives a 100 x 50 box at (250, 375).
    const Transform& t = rect.GetTransform();
    const Vec3 axis = t.Rotation() * Vec3(1.0f, 0.0f, 0.0f);
    rotation = std::atan2(axis.y, axis.x);
    if (std::abs(rotation) < 1e-4f) {
        rotation = 0.0f;
        return rect.ScreenRect();
    }
    const Rect local = rect.LocalRect();
    const Vec2 centre = rect.LocalToScreen(local.Center());
    const Vec3 scale = t.LossyScale();
    const float w = std::abs(local.Width * scale.x);
    const float h = std::abs(local.Height * scale.y);
    return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

void FindCanvases(SceneObject& o, std::vector<Canvas*>& out) {
    if (!o.ActiveInHierarchy()) {
        return;
    }
    // Stops at the outermost enabled canvas, since Draw walks through any canvas nested in it;
    // listing that one too would draw it twice. A disabled canvas component does not stop the
    // search below it.
    if (Canvas* c = o.GetComponent<Canvas>(); c != nullptr && c->IsActiveAndEnabled()) {
        out.push_back(c);
        return;
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        FindCanvases(o.ChildAt(i), out);
    }
}

void Draw(SceneObject& o, std::vector<UiQuad>& out) {
    if (!o.ActiveInHierarchy()) {
        return;
    }
    if (const UiRect* rect = o.GetComponent<UiRect>()) {
        for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
            Component& c = o.ComponentAt(i);
            if (!c.IsActiveAndEnabled()) {
                continue;
            }
            if (const auto* image = dynamic_cast<const UiImage*>(&c)) {
                UiQuad q;
                q.Kind = image->Texture().empty() ? UiQuadKind::Solid : UiQuadKind::Textured;
                q.Box = ScreenBox(*rect, q.Rotation);
                q.Tint = image->DrawnColor();
                // Converts the radius from local units to pixels; an element of zero width keeps a
                // factor of 1 to avoid dividing by zero. With radius 30, a 200 wide element drawn
                // 400 x 40 gives 60, which is then capped at 20, half the shorter side.
                const float scale =
                    rect->LocalRect().Width != 0.0f ? q.Box.Width / rect->LocalRect().Width : 1.0f;
                q.CornerRadius =
                    std::min(image->CornerRadius() * scale, std::min(q.Box.Width, q.Box.Height) * 0.5f);
                q.Texture = image->Texture();
                if (image->Gradient()) {
                    q.Gradient = true;
                    q.TintTop = image->DrawnColorTop();
                }
                // A gradient that is transparent at the bottom still shows at the top, so both
                // ends must be invisible for the quad to be dropped.
                if (q.Tint.A > 0.0f || (q.Gradient && q.TintTop.A > 0.0f)) {
                    out.push_back(std::move(q));
                }
            } else if (const auto* text = dynamic_cast<const Text*>(&c)) {
                const Color tint = text->DrawnColor();
                if (tint.A <= 0.0f || text->GetText().empty()) {
                    continue;
                }
                for (const GlyphQuad& g : text->Layout()) {
                    // A mirrored element can swap the two corners, so the box is rebuilt from the
                    // smaller coordinates: x values 120 and 100 give a left edge of 100 and a
                    // width of 20.
                    const Vec2 a = rect->LocalToScreen(g.Box.Min());
                    const Vec2 b = rect->LocalToScreen(g.Box.Max());
                    UiQuad q;
                    q.Kind = UiQuadKind::Glyph;
                    q.Box = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                             std::abs(b.y - a.y)};
                    q.Tint = tint;
                    q.UvMin = g.UvMin;
                    q.UvMax = g.UvMax;
                    // A plain pointer: the quad does not keep the font alive.
                    q.GlyphFont = text->GetFont();
                    out.push_back(std::move(q));
                }
            }
        }
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        Draw(o.ChildAt(i), out);
    }
}

}  // namespace

std::vector<UiQuad> BuildUiDrawList(World& world) {
    std::vector<Canvas*> canvases;
    for (std::size_t s = 0; s < world.SceneCount(); ++s) {
        Scene& scene = world.SceneAt(s);
        for (std::size_t i = 0; i < scene.RootCount(); ++i) {
            FindCanvases(scene.RootAt(i), canvases);
        }
    }
    // The stable sort keeps canvases of equal order in scene and root order, so the later one is
    // drawn on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    std::vector<UiQuad> quads;
    for (Canvas* canvas : canvases) {
        canvas->Refresh();
        Draw(canvas->GetObject(), quads);
    }
    return quads;
}

}  // namespace Engine
