/*
 * Finds a label's font, works out the size it is drawn at and lays out its glyphs. GetFont loads
 * the font once and caches it; measuring and layout both go through it. Layout uses DrawnFontSize,
 * while PreferredSize keeps to the full font size, which is what the shrinking compares with the
 * rectangle.
 */
#include "engine/ui/Text.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiRect.h"

#include <algorithm>

namespace Engine {

// Clearing _fontLooked makes the next GetFont load from the new path.
void Text::SetFontPath(std::string path) {
    _fontPath = std::move(path);
    _font.reset();
    _fontLooked = false;
}

const Font* Text::GetFont() const {
    if (!_fontLooked) {
        World* world = GetObject().GetWorld();
        assert(world != nullptr && "a text needs to be in a world to find its font");
        // Returns without setting _fontLooked, so a later call made in a world still looks for the
        // font.
        if (world == nullptr) {
            return nullptr;
        }
        FontLibrary* library = world->FindModule<FontLibrary>();
        if (library == nullptr) {
            library = &world->AddModule(std::make_unique<FontLibrary>());
        }
        _font = library->Get(FontLibrary::Resolve(world->GetApplication().ContentPath(), _fontPath));
        // Set even when the result is null, so a failed lookup is not repeated on each call.
        _fontLooked = true;
    }
    return _font.get();
}

Vec2 Text::PreferredSize() const {
    const Font* font = GetFont();
    return font != nullptr ? font->Measure(_text, _fontSize) : Vec2(0.0f);
}

float Text::DrawnFontSize() const {
    const UiRect* rect = Rect();
    if (!_shrinkToFit || rect == nullptr || _fontSize <= 0.0f) {
        return _fontSize;
    }
    // The tighter axis decides: at size 40, text measuring 200 x 50 in a 100 x 40 box gives
    // min(0.5, 0.8) = 0.5, so it is drawn at 20. The scale starts at 1, so text is never enlarged,
    // and a negative box side counts as 0.
    const Vec2 measured = PreferredSize();
    const Engine::Rect box = rect->LocalRect();
    float scale = 1.0f;
    if (measured.x > box.Width && measured.x > 0.0f) {
        scale = std::min(scale, std::max(box.Width, 0.0f) / measured.x);
    }
    if (measured.y > box.Height && measured.y > 0.0f) {
        scale = std::min(scale, std::max(box.Height, 0.0f) / measured.y);
    }
    return _fontSize * scale;
}

std::vector<GlyphQuad> Text::Layout() const {
    const Font* font = GetFont();
    if (font == nullptr) {
        return {};
    }
    const UiRect* rect = Rect();
    return font->Layout(_text, DrawnFontSize(), rect != nullptr ? rect->LocalRect() : Engine::Rect{},
                        _alignment);
}

void Text::Awake() {
    // Load the font as the label appears, so a font that cannot be used is reported when the text
    // first shows rather than when it is first drawn.
    GetFont();
}

void Text::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("_text", _text);
    v.Field("_fontSize", _fontSize);
    v.Field("_alignment", _alignment);
    v.Field("_fontPath", _fontPath);
    v.Field("_shrinkToFit", _shrinkToFit);
}

}  // namespace Engine
