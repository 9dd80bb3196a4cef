#pragma once
// Font: a TrueType / OpenType font baked once into a signed-distance atlas, so text stays crisp at
// any size and any canvas scale from one texture. Glyph metrics are kept per pixel of font size; a
// size of 40 means an em of 40 reference pixels.
//
// The atlas covers printable ASCII and Latin-1; other characters draw as '?'. Files are read by
// FreeType, which is built for untrusted input: a truncated or broken file is a ContentError.

#include "engine/core/Math.h"

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

enum class TextAlignment : std::int32_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct EnumName;
std::span<const EnumName> EnumNamesOf(TextAlignment);

// One glyph placed by Font::Layout: its box in the layout's units and its part of the atlas.
struct GlyphQuad {
    Rect Box;
    Vec2 UvMin;  // atlas coordinates 0..1, v growing downwards as the bitmap is stored
    Vec2 UvMax;
};

class Font {
public:
    static constexpr const char* DefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr float BakeSize = 48.0f;  // pixels per em in the atlas
    static constexpr int SdfPadding = 6;      // pixels of distance field around each glyph

    // Reads and measures the font. A missing, unreadable or broken file raises ContentError naming
    // the path.
    static std::shared_ptr<const Font> Load(const std::filesystem::path& path);
    // The same from bytes already in memory; name is what errors call the font.
    static std::shared_ptr<const Font> FromMemory(const std::filesystem::path& name,
                                                  std::vector<unsigned char> data);
    ~Font();

    const std::filesystem::path& Path() const { return _path; }

    // Vertical metrics for a font size, in the same units as the size.
    float Ascent(float size) const { return _ascent * size; }
    float Descent(float size) const { return _descent * size; }  // negative: below the baseline
    float LineHeight(float size) const { return _lineHeight * size; }

    // Width of the widest line and height of all lines of a UTF-8 text ('\n' breaks lines).
    Vec2 Measure(std::string_view text, float size) const;
    // Glyph boxes of the text aligned inside box (lines centred, left or right as asked; the block
    // of lines at the top, middle or bottom). Spaces make no quads.
    std::vector<GlyphQuad> Layout(std::string_view text, float size, Rect box, TextAlignment alignment) const;

    // The distance-field atlas, one byte per texel, row 0 at the top. 128 is the glyph's edge.
    int AtlasWidth() const { return _atlasWidth; }
    int AtlasHeight() const { return _atlasHeight; }
    // The distance fields are baked on first need, not when the font loads: layout needs only the
    // metrics, and a headless run that draws nothing never pays for the bake. AtlasPixels waits for
    // the bake (or bakes here and now); the others never stall the caller.
    const std::vector<std::uint8_t>& AtlasPixels() const;
    // Starts the bake on a worker thread unless it is baked or baking (a host that will draw text
    // asks as soon as the font loads, so the first frames are not held up by some 200 ms of it).
    // Does nothing in a build without threads (UNROLL_NO_THREADS).
    void PrepareAtlas() const;
    // nullptr while a bake started by PrepareAtlas still runs (text drawn through this shows a
    // few frames late instead of stalling a frame); otherwise the atlas, baked here if nobody
    // asked ahead, as AtlasPixels does.
    const std::uint8_t* AtlasPixelsIfReady() const;
    // Whether a bake is running on a worker right now.
    bool IsBaking() const;
    // From now on the atlas fills glyph by glyph: AtlasPixelsIfReady bakes the glyphs Layout has
    // placed since it was last asked, and a glyph no text uses is never baked; AtlasPixels still
    // gives the whole atlas. For a build without threads, where the whole bake would hold up the
    // first frame (a third of a second in a browser) for glyphs the screen does not show. Main
    // thread only; PrepareAtlas does nothing once this is on.
    void BakeOnDemand() const { _onDemand = true; }
    // Grows each time the atlas's pixels change after they were first handed out (a glyph baked
    // on demand): whoever keeps a copy of the atlas takes it again when this moves.
    std::uint32_t AtlasVersion() const { return _version; }

private:
    struct Glyph {
        std::uint32_t Codepoint = 0;
        std::uint32_t Index = 0;  // the glyph in the font file
        float Advance = 0.0f;     // per pixel of size
        Vec2 Offset{0.0f};        // lower-left of the bitmap from the pen on the baseline, per pixel of size
        Vec2 Extent{0.0f};        // bitmap size per pixel of size
        Vec2 UvMin{0.0f};
        Vec2 UvMax{0.0f};
        bool HasBitmap = false;
        std::int32_t Place = -1;  // its entry in _places, when it has a bitmap
    };
    struct Backend;

    Font() = default;
    const Glyph& Find(std::uint32_t codepoint) const;
    float LineWidth(std::span<const std::uint32_t> line, float size) const;
    float Kerning(std::uint32_t a, std::uint32_t b) const;
    // Bakes the glyphs asked for on demand that are not baked yet (all of them with everything).
    void BakeWanted(bool everything) const;

    std::filesystem::path _path;
    std::unique_ptr<Backend> _backend;
    std::vector<Glyph> _glyphs;  // sorted by codepoint
    std::size_t _fallback = 0;
    float _ascent = 0.0f;
    float _descent = 0.0f;
    float _lineHeight = 0.0f;
    bool _kerning = false;
    int _atlasWidth = 0;
    int _atlasHeight = 0;
    struct Place {
        std::uint32_t Index = 0;  // the glyph in the font file
        int X = 0;                // the field's box in the atlas, row 0 at the top
        int Y = 0;
        int W = 0;
        int H = 0;
        int Left = 0;  // the box's left column and top row from the pen, in atlas pixels, y up
        int Top = 0;
    };
    std::vector<Place> _places;  // where each glyph's field goes in the atlas
    mutable std::vector<std::uint8_t> _atlas;
    mutable bool _baked = false;
    mutable bool _onDemand = false;
    mutable std::vector<std::uint8_t> _placeState;  // on demand: 0 not asked, 1 asked, 2 baked
    mutable std::vector<std::int32_t> _wanted;      // on demand: places asked for and not baked
    mutable std::uint32_t _version = 0;
    // Last, so that it is destroyed first: its destructor waits for a bake still reading _backend
    // and _places. Main thread only, like _atlas; the worker touches neither.
    mutable std::future<std::vector<std::uint8_t>> _bake;
};

}  // namespace Engine
