#pragma once
// Text: a label drawn with a font inside its rectangle, aligned as asked. Lines break at '\n'
// only; text wider than its rectangle runs over it (labels here are short and sized by hand).

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace Engine {

class Text final : public Graphic {
public:
    Text() { SetTouchTarget(false); }  // a label lets touches through to the button it sits on

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size < 0.0f ? 0.0f : size; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment a) { _alignment = a; }
    // The font file; the default is DejaVu Sans.
    const std::string& FontPath() const { return _fontPath; }
    void SetFontPath(std::string path);

    // The font, loaded through the world's FontLibrary on first use (ContentError if missing).
    const Font& GetFont() const;
    // Size of the text as laid out, in reference pixels.
    Vec2 PreferredSize() const { return GetFont().Measure(_text, _fontSize); }
    // Glyph boxes in this object's local units (relative to its pivot).
    std::vector<GlyphQuad> Layout() const;

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

private:
    std::string _text;
    float _fontSize = 40.0f;
    TextAlignment _alignment = TextAlignment::MiddleCenter;
    std::string _fontPath = Font::DefaultPath;
    mutable std::shared_ptr<const Font> _font;
};

}  // namespace Engine
