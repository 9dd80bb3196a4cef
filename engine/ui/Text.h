#pragma once
// Text: a label drawn with a font inside its rectangle, aligned as asked. Lines break at '\n'
// only; text wider than its rectangle runs over it, unless the label shrinks to fit: then it is
// drawn smaller, just enough to stay inside (a counter can grow to ten digits).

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
    // Negative, NaN and infinite sizes read as 0: nothing is drawn rather than glyphs at NaN.
    void SetFontSize(float size) { _fontSize = size > 0.0f && size <= MaxFontSize ? size : 0.0f; }
    static constexpr float MaxFontSize = 100000.0f;
    // Whether the text is drawn smaller when at FontSize it would not fit its rectangle.
    bool ShrinkToFit() const { return _shrinkToFit; }
    void SetShrinkToFit(bool shrink) { _shrinkToFit = shrink; }
    // The size the text is drawn at: FontSize, or less when it shrinks to fit.
    float DrawnFontSize() const;
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment a) { _alignment = a; }
    // The font file: an absolute path (a system font), or a path inside the content directory. The
    // default is DejaVu Sans.
    const std::string& FontPath() const { return _fontPath; }
    void SetFontPath(std::string path);

    // The font, loaded through the world's FontLibrary on first use. A font that cannot be used is
    // logged once and the default font stands in; nullptr only when no font can be read at all,
    // and then the text draws nothing.
    const Font* GetFont() const;
    // Size of the text as laid out, in reference pixels.
    Vec2 PreferredSize() const;
    // Glyph boxes in this object's local units (relative to its pivot).
    std::vector<GlyphQuad> Layout() const;

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

private:
    std::string _text;
    float _fontSize = 40.0f;
    bool _shrinkToFit = false;
    TextAlignment _alignment = TextAlignment::MiddleCenter;
    std::string _fontPath = Font::DefaultPath;
    mutable std::shared_ptr<const Font> _font;
    mutable bool _fontLooked = false;
};

}  // namespace Engine
