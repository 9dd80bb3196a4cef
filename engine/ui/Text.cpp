#include "engine/ui/Text.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiRect.h"

namespace Engine {

void Text::SetFontPath(std::string path) {
    _fontPath = std::move(path);
    _font.reset();
}

const Font& Text::GetFont() const {
    if (_font == nullptr) {
        World* world = GetObject().GetWorld();
        assert(world != nullptr && "a text needs to be in a world to find its font");
        FontLibrary* library = world->FindModule<FontLibrary>();
        if (library == nullptr) {
            library = &world->AddModule(std::make_unique<FontLibrary>());
        }
        _font = library->Get(_fontPath);
    }
    return *_font;
}

std::vector<GlyphQuad> Text::Layout() const {
    const UiRect* rect = Rect();
    return GetFont().Layout(_text, _fontSize, rect != nullptr ? rect->LocalRect() : Engine::Rect{},
                            _alignment);
}

void Text::Awake() {
    // Load the font as the label appears, so a missing file is reported where it is used.
    GetFont();
}

void Text::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("_text", _text);
    v.Field("_fontSize", _fontSize);
    v.Field("_alignment", _alignment);
    v.Field("_fontPath", _fontPath);
}

}  // namespace Engine
