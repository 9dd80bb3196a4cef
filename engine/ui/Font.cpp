#include "engine/ui/Font.h"

#include "engine/core/ContentError.h"
#include "engine/core/Fields.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Engine {

namespace {

constexpr std::array<EnumName, 9> AlignmentNames{{
    {"UpperLeft", 0},
    {"UpperCenter", 1},
    {"UpperRight", 2},
    {"MiddleLeft", 3},
    {"MiddleCenter", 4},
    {"MiddleRight", 5},
    {"LowerLeft", 6},
    {"LowerCenter", 7},
    {"LowerRight", 8},
}};

// UTF-8 to code points; a broken sequence becomes U+FFFD, which then draws as the fallback.
std::vector<std::uint32_t> Decode(std::string_view text) {
    std::vector<std::uint32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            ok = ok && (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? extra + 1 : 1;
    }
    return out;
}

std::vector<std::span<const std::uint32_t>> SplitLines(const std::vector<std::uint32_t>& cps) {
    std::vector<std::span<const std::uint32_t>> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == '\n') {
            lines.emplace_back(cps.data() + start, i - start);
            start = i + 1;
        }
    }
    return lines;
}

// Glyphs wider, taller or further from the pen than this many ems are refused as broken.
constexpr float MaxGlyphEms = 8.0f;

// FreeType's own words for its error codes (its documented way of listing them: FT_ERRORDEF
// expanded into a switch), whether or not the library was built with error strings.
const char* ErrorName(FT_Error e) {
#undef FTERRORS_H_
#define FT_ERROR_START_LIST switch (e) {
#define FT_ERRORDEF(name, value, text) \
    case value:                        \
        return text;
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
    return nullptr;
}

std::string ErrorText(FT_Error e) {
    const char* name = ErrorName(e);
    return name != nullptr ? std::string(name) : "FreeType error " + std::to_string(e);
}

}  // namespace

std::span<const EnumName> EnumNamesOf(TextAlignment) {
    return AlignmentNames;
}

// FreeType reads the font: it is built for files nobody vouches for, so a truncated or hostile
// font is an error here, never a read past the end of the file.
struct Font::Backend {
    std::vector<unsigned char> Data;  // FreeType reads the face from here for as long as it lives
    FT_Library Library = nullptr;
    FT_Face Face = nullptr;

    ~Backend() {
        if (Face != nullptr) {
            FT_Done_Face(Face);
        }
        if (Library != nullptr) {
            FT_Done_FreeType(Library);
        }
    }
};

Font::~Font() = default;

std::shared_ptr<const Font> Font::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ContentError(
            path.string(), "",
            "cannot open the font file (on Debian the DejaVu fonts come with the package fonts-dejavu-core)");
    }
    // In large blocks: a character at a time costs a call out to the file system per buffer
    // refill in the browser, where this read was a visible part of the start.
    std::vector<unsigned char> data;
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        data.insert(data.end(), block, block + in.gcount());
    }
    return FromMemory(path, std::move(data));
}

std::shared_ptr<const Font> Font::FromMemory(const std::filesystem::path& name,
                                             std::vector<unsigned char> data) {
    auto backend = std::make_unique<Backend>();
    backend->Data = std::move(data);
    const std::string file = name.string();
    if (backend->Data.empty()) {
        throw ContentError(file, "", "not a font: the file is empty");
    }
    if (FT_Init_FreeType(&backend->Library) != 0) {
        backend->Library = nullptr;
        throw ContentError(file, "", "the font library could not start");
    }
    // The spread of the distance field, in pixels: the same 128 + 128 * distance / spread bytes
    // the text shader expects.
    FT_Int spread = SdfPadding;
    FT_Property_Set(backend->Library, "sdf", "spread", &spread);
    FT_Property_Set(backend->Library, "bsdf", "spread", &spread);
    if (const FT_Error e = FT_New_Memory_Face(backend->Library, backend->Data.data(),
                                              static_cast<FT_Long>(backend->Data.size()), 0, &backend->Face);
        e != 0) {
        backend->Face = nullptr;
        throw ContentError(file, "", "not a font FreeType can read (" + ErrorText(e) + ")");
    }
    FT_Face face = backend->Face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        throw ContentError(file, "", "not a scalable (outline) font");
    }
    if (const FT_Error e = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(BakeSize)); e != 0) {
        throw ContentError(file, "", "the font cannot be sized (" + ErrorText(e) + ")");
    }

    std::shared_ptr<Font> font(new Font());  // private constructor: make_shared cannot reach it
    font->_path = name;
    const float perEm = 1.0f / static_cast<float>(face->units_per_EM);  // font units to pixels of size
    font->_ascent = static_cast<float>(face->ascender) * perEm;
    font->_descent = static_cast<float>(face->descender) * perEm;
    font->_lineHeight = static_cast<float>(face->height) * perEm;
    font->_kerning = FT_HAS_KERNING(face);

    // Measure every glyph's distance field (the outline's pixel box grown by the spread), then pack
    // them on shelves of a 512-wide atlas. The fields themselves are baked on first use
    // (AtlasPixels). A glyph the file cannot give is left out and draws as '?'.
    struct Measured {
        Glyph G;
        int W = 0;
        int H = 0;
        int Left = 0;  // atlas pixels: the field's left column and top row from the pen, y up
        int Top = 0;
    };
    std::vector<Measured> measured;
    auto measure = [&](std::uint32_t cp) {
        const FT_UInt index = FT_Get_Char_Index(face, cp);
        if (index == 0 && cp != '?') {
            return;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
            return;
        }
        Measured m;
        m.G.Codepoint = cp;
        m.G.Index = index;
        m.G.Advance = static_cast<float>(face->glyph->advance.x) / 64.0f / BakeSize;
        if (!std::isfinite(m.G.Advance) || std::abs(m.G.Advance) > MaxGlyphEms) {
            return;
        }
        FT_BBox box;
        FT_Outline_Get_CBox(&face->glyph->outline, &box);
        const long x0 = box.xMin >> 6;
        const long y0 = box.yMin >> 6;
        const long x1 = (box.xMax + 63) >> 6;
        const long y1 = (box.yMax + 63) >> 6;
        if (x1 > x0 && y1 > y0) {
            // A glyph box bigger than a few ems is a broken file, not a glyph: it would need an
            // atlas of any size.
            constexpr long Limit = static_cast<long>(MaxGlyphEms * BakeSize);
            if (x1 - x0 > Limit || y1 - y0 > Limit || std::abs(x0) > Limit || std::abs(y1) > Limit) {
                return;
            }
            m.W = static_cast<int>(x1 - x0) + 2 * SdfPadding;
            m.H = static_cast<int>(y1 - y0) + 2 * SdfPadding;
            m.Left = static_cast<int>(x0) - SdfPadding;
            m.Top = static_cast<int>(y1) + SdfPadding;
            m.G.HasBitmap = true;
            m.G.Offset = Vec2(static_cast<float>(m.Left), static_cast<float>(m.Top - m.H)) / BakeSize;
            m.G.Extent = Vec2(static_cast<float>(m.W), static_cast<float>(m.H)) / BakeSize;
        }
        measured.push_back(m);
    };
    for (std::uint32_t cp = 32; cp < 127; ++cp) {
        measure(cp);
    }
    for (std::uint32_t cp = 160; cp < 256; ++cp) {
        measure(cp);
    }
    if (std::none_of(measured.begin(), measured.end(),
                     [](const Measured& m) { return m.G.Codepoint == '?'; })) {
        // Every unknown character draws as '?': a font without one gets a blank of half an em.
        Measured blank;
        blank.G.Codepoint = '?';
        blank.G.Advance = 0.5f;
        measured.push_back(blank);
    }

    constexpr int AtlasWidth = 512;
    int x = 1;
    int y = 1;
    int shelf = 0;
    std::vector<std::array<int, 2>> places(measured.size());
    for (std::size_t i = 0; i < measured.size(); ++i) {
        if (x + measured[i].W + 1 > AtlasWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        places[i] = {x, y};
        x += measured[i].W + 1;
        shelf = std::max(shelf, measured[i].H);
    }
    int height = 1;
    while (height < y + shelf + 1) {
        height *= 2;
    }
    font->_atlasWidth = AtlasWidth;
    font->_atlasHeight = height;
    for (std::size_t i = 0; i < measured.size(); ++i) {
        Measured& m = measured[i];
        const auto [px, py] = places[i];
        m.G.UvMin = {static_cast<float>(px) / AtlasWidth, static_cast<float>(py) / height};
        m.G.UvMax = {static_cast<float>(px + m.W) / AtlasWidth, static_cast<float>(py + m.H) / height};
        if (m.G.HasBitmap) {
            m.G.Place = static_cast<std::int32_t>(font->_places.size());
            font->_places.push_back({m.G.Index, px, py, m.W, m.H, m.Left, m.Top});
        }
        font->_glyphs.push_back(m.G);
    }
    std::sort(font->_glyphs.begin(), font->_glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.Codepoint < b.Codepoint; });
    const auto q = std::find_if(font->_glyphs.begin(), font->_glyphs.end(),
                                [](const Glyph& g) { return g.Codepoint == '?'; });
    font->_fallback = static_cast<std::size_t>(q - font->_glyphs.begin());
    font->_backend = std::move(backend);
    return font;
}

namespace {

// Bakes one glyph's distance field into its place in an atlas width pixels wide, with a face sized
// to BakeSize whose library has the field's spread set. A glyph FreeType cannot render stays blank.
template <class Place>
void BakeGlyph(FT_Face face, const Place& place, std::vector<std::uint8_t>& atlas, int width) {
    // The outline is rasterised first and the distance field made from that coverage (FreeType's
    // bitmap-to-field renderer): about a third of the time of the field straight from the
    // outline, and the same edges (the two differ by at most a few steps of 255 in the field).
    if (FT_Load_Glyph(face, place.Index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) != 0) {
        return;  // the glyph stays blank
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == nullptr) {
        return;
    }
    // FreeType's box and the measured one should agree; place by its own corner and copy only
    // what falls inside the measured box.
    const int dx = face->glyph->bitmap_left - place.Left;
    const int dy = place.Top - face->glyph->bitmap_top;
    const int rows = static_cast<int>(bitmap.rows);
    const int cols = static_cast<int>(bitmap.width);
    for (int row = 0; row < rows; ++row) {
        const int to = row + dy;
        if (to < 0 || to >= place.H) {
            continue;
        }
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        for (int col = 0; col < cols; ++col) {
            const int tx = col + dx;
            if (tx >= 0 && tx < place.W) {
                atlas[static_cast<std::size_t>(place.Y + to) * width + place.X + tx] = src[col];
            }
        }
    }
}

// Bakes the distance fields of places into an atlas of width x height, with a FreeType library and
// face of its own on the font's bytes: a face is not to be shared between threads, and the main
// thread keeps using its own for kerning.
template <class Place>
std::vector<std::uint8_t> BakeAtlas(const std::vector<unsigned char>& data, const std::vector<Place>& places,
                                    int width, int height) {
    std::vector<std::uint8_t> atlas(static_cast<std::size_t>(width) * height, 0);
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return atlas;
    }
    FT_Int spread = Font::SdfPadding;
    FT_Property_Set(library, "sdf", "spread", &spread);
    FT_Property_Set(library, "bsdf", "spread", &spread);
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(Font::BakeSize)) != 0) {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        FT_Done_FreeType(library);
        return atlas;
    }
    for (const Place& place : places) {
        BakeGlyph(face, place, atlas, width);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return atlas;
}

}  // namespace

void Font::BakeWanted(bool everything) const {
    if (_placeState.empty()) {
        _placeState.assign(_places.size(), 0);
    }
    if (_atlas.empty()) {
        _atlas.assign(static_cast<std::size_t>(_atlasWidth) * _atlasHeight, 0);
    }
    if (everything) {
        _wanted.clear();
        for (std::size_t i = 0; i < _places.size(); ++i) {
            if (_placeState[i] != 2) {
                _wanted.push_back(static_cast<std::int32_t>(i));
            }
        }
    }
    if (_wanted.empty()) {
        return;
    }
    // The font's own face: on demand means one thread, and it is sized for the bake already.
    for (const std::int32_t i : _wanted) {
        BakeGlyph(_backend->Face, _places[static_cast<std::size_t>(i)], _atlas, _atlasWidth);
        _placeState[static_cast<std::size_t>(i)] = 2;
    }
    _wanted.clear();
    ++_version;
    _baked =
        std::all_of(_placeState.begin(), _placeState.end(), [](std::uint8_t state) { return state == 2; });
}

void Font::PrepareAtlas() const {
    if (_onDemand) {
        return;
    }
#ifdef UNROLL_NO_THREADS
    // No worker to bake on (the browser build): the bake waits for AtlasPixels. Not even an attempt
    // at std::async here: when its thread cannot start, the state libc++ made for it waits in its
    // destructor for that thread to finish, which never comes, and the page hangs.
    return;
#else
    if (_baked || _bake.valid()) {
        return;
    }
    try {
        _bake = std::async(std::launch::async,
                           [this] { return BakeAtlas(_backend->Data, _places, _atlasWidth, _atlasHeight); });
    } catch (const std::system_error&) {
        // No thread to be had: AtlasPixels bakes on the caller's thread when it is asked.
    }
#endif
}

bool Font::IsBaking() const {
    return !_baked && _bake.valid() && _bake.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

const std::uint8_t* Font::AtlasPixelsIfReady() const {
    if (_onDemand && !_baked && !_bake.valid()) {
        BakeWanted(false);
        return _atlas.data();
    }
    return IsBaking() ? nullptr : AtlasPixels().data();
}

const std::vector<std::uint8_t>& Font::AtlasPixels() const {
    if (_baked) {
        return _atlas;
    }
    if (!_placeState.empty() && !_bake.valid()) {
        BakeWanted(true);  // the rest of an atlas that began on demand
        return _atlas;
    }
    _atlas = _bake.valid() ? _bake.get() : BakeAtlas(_backend->Data, _places, _atlasWidth, _atlasHeight);
    _baked = true;
    return _atlas;
}

const Font::Glyph& Font::Find(std::uint32_t codepoint) const {
    const auto it = std::lower_bound(_glyphs.begin(), _glyphs.end(), codepoint,
                                     [](const Glyph& g, std::uint32_t cp) { return g.Codepoint < cp; });
    return it != _glyphs.end() && it->Codepoint == codepoint ? *it : _glyphs[_fallback];
}

float Font::Kerning(std::uint32_t a, std::uint32_t b) const {
    if (!_kerning) {
        return 0.0f;
    }
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(_backend->Face, Find(a).Index, Find(b).Index, FT_KERNING_UNSCALED, &delta) != 0) {
        return 0.0f;
    }
    const float kern = static_cast<float>(delta.x) / static_cast<float>(_backend->Face->units_per_EM);
    // A kerning pair from a broken table must not throw a line across the screen.
    return std::isfinite(kern) && std::abs(kern) <= 1.0f ? kern : 0.0f;
}

float Font::LineWidth(std::span<const std::uint32_t> line, float size) const {
    float width = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        width += Find(line[i]).Advance;
        if (i + 1 < line.size()) {
            width += Kerning(line[i], line[i + 1]);
        }
    }
    return width * size;
}

Vec2 Font::Measure(std::string_view text, float size) const {
    const auto cps = Decode(text);
    const auto lines = SplitLines(cps);
    float width = 0.0f;
    for (const auto& line : lines) {
        width = std::max(width, LineWidth(line, size));
    }
    return {width, LineHeight(size) * static_cast<float>(lines.size())};
}

std::vector<GlyphQuad> Font::Layout(std::string_view text, float size, Rect box,
                                    TextAlignment alignment) const {
    const auto cps = Decode(text);
    const auto lines = SplitLines(cps);
    const int a = static_cast<int>(alignment);
    const int column = a % 3;  // 0 left, 1 centre, 2 right
    const int row = a / 3;     // 0 upper, 1 middle, 2 lower
    const float blockHeight = LineHeight(size) * static_cast<float>(lines.size());
    const float blockTop = row == 0   ? box.Y + box.Height
                           : row == 1 ? box.Y + (box.Height + blockHeight) * 0.5f
                                      : box.Y + blockHeight;
    std::vector<GlyphQuad> quads;
    quads.reserve(cps.size());
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const auto& line = lines[l];
        const float width = LineWidth(line, size);
        float pen = column == 0   ? box.X
                    : column == 1 ? box.X + (box.Width - width) * 0.5f
                                  : box.X + box.Width - width;
        const float baseline = blockTop - Ascent(size) - LineHeight(size) * static_cast<float>(l);
        for (std::size_t i = 0; i < line.size(); ++i) {
            const Glyph& g = Find(line[i]);
            if (_onDemand && !_baked && g.Place >= 0) {
                if (_placeState.empty()) {
                    _placeState.assign(_places.size(), 0);
                }
                std::uint8_t& state = _placeState[static_cast<std::size_t>(g.Place)];
                if (state == 0) {
                    state = 1;
                    _wanted.push_back(g.Place);
                }
            }
            if (g.HasBitmap) {
                const Vec2 min = Vec2(pen, baseline) + g.Offset * size;
                quads.push_back({{min.x, min.y, g.Extent.x * size, g.Extent.y * size}, g.UvMin, g.UvMax});
            }
            pen += g.Advance * size;
            if (i + 1 < line.size()) {
                pen += Kerning(line[i], line[i + 1]) * size;
            }
        }
    }
    return quads;
}

}  // namespace Engine
