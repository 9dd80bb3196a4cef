#include "engine/ui/Font.h"

#include "engine/core/ContentError.h"
#include "engine/core/Fields.h"

// All of stb_truetype stays inside this file, so other modules may bring their own copy.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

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

}  // namespace

std::span<const EnumName> EnumNamesOf(TextAlignment) {
    return AlignmentNames;
}

struct Font::Backend {
    std::vector<unsigned char> Data;
    stbtt_fontinfo Info{};
    float Scale = 0.0f;  // font units to atlas pixels
};

Font::~Font() = default;

std::shared_ptr<const Font> Font::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ContentError(
            path.string(), "",
            "cannot open the font file (on Debian the DejaVu fonts come with the package fonts-dejavu-core)");
    }
    auto backend = std::make_unique<Backend>();
    backend->Data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(backend->Data.data(), 0);
    if (backend->Data.empty() || offset < 0 ||
        !stbtt_InitFont(&backend->Info, backend->Data.data(), offset)) {
        throw ContentError(path.string(), "", "not a TrueType font");
    }

    std::shared_ptr<Font> font(new Font());  // private constructor: make_shared cannot reach it
    font->_path = path;
    stbtt_fontinfo& info = backend->Info;
    backend->Scale = stbtt_ScaleForMappingEmToPixels(&info, BakeSize);
    const float perEm = backend->Scale / BakeSize;  // font units to pixels of size
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font->_ascent = static_cast<float>(ascent) * perEm;
    font->_descent = static_cast<float>(descent) * perEm;
    font->_lineHeight = static_cast<float>(ascent - descent + gap) * perEm;

    // Measure every glyph's distance field (the box stb's SDF would have: the bitmap box grown by
    // the padding), then pack them on shelves of a 512-wide atlas. The fields themselves are baked
    // on first use (AtlasPixels).
    struct Measured {
        Glyph G;
        int W = 0;
        int H = 0;
    };
    std::vector<Measured> measured;
    auto measure = [&](std::uint32_t cp) {
        if (stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0 && cp != '?') {
            return;
        }
        Measured m;
        m.G.Codepoint = cp;
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
        m.G.Advance = static_cast<float>(advance) * perEm;
        int ix0 = 0;
        int iy0 = 0;
        int ix1 = 0;
        int iy1 = 0;
        stbtt_GetCodepointBitmapBox(&info, static_cast<int>(cp), backend->Scale, backend->Scale, &ix0, &iy0,
                                    &ix1, &iy1);
        if (ix0 != ix1 && iy0 != iy1) {
            const int xoff = ix0 - SdfPadding;
            const int yoff = iy0 - SdfPadding;
            m.W = ix1 - ix0 + 2 * SdfPadding;
            m.H = iy1 - iy0 + 2 * SdfPadding;
            m.G.HasBitmap = true;
            // stb measures y downwards from the baseline to the bitmap's top row.
            m.G.Offset = Vec2(static_cast<float>(xoff), static_cast<float>(-(yoff + m.H))) / BakeSize;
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
        font->_glyphs.push_back(m.G);
        if (m.G.HasBitmap) {
            font->_places.push_back({m.G.Codepoint, px, py, m.W, m.H});
        }
    }
    std::sort(font->_glyphs.begin(), font->_glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.Codepoint < b.Codepoint; });
    const auto q = std::find_if(font->_glyphs.begin(), font->_glyphs.end(),
                                [](const Glyph& g) { return g.Codepoint == '?'; });
    font->_fallback = static_cast<std::size_t>(q - font->_glyphs.begin());
    font->_backend = std::move(backend);
    return font;
}

const std::vector<std::uint8_t>& Font::AtlasPixels() const {
    if (_baked) {
        return _atlas;
    }
    _baked = true;
    _atlas.assign(static_cast<std::size_t>(_atlasWidth) * _atlasHeight, 0);
    for (const Place& place : _places) {
        int w = 0;
        int h = 0;
        int xoff = 0;
        int yoff = 0;
        unsigned char* sdf =
            stbtt_GetCodepointSDF(&_backend->Info, _backend->Scale, static_cast<int>(place.Codepoint),
                                  SdfPadding, 128, 128.0f / SdfPadding, &w, &h, &xoff, &yoff);
        if (sdf == nullptr) {
            continue;
        }
        // The measured box and the baked one are the same box; copy no more than was measured.
        const int rows = std::min(h, place.H);
        const int cols = std::min(w, place.W);
        for (int row = 0; row < rows; ++row) {
            std::copy_n(sdf + static_cast<std::ptrdiff_t>(row) * w, cols,
                        _atlas.begin() + static_cast<std::ptrdiff_t>(place.Y + row) * _atlasWidth + place.X);
        }
        stbtt_FreeSDF(sdf, nullptr);
    }
    return _atlas;
}

const Font::Glyph& Font::Find(std::uint32_t codepoint) const {
    const auto it = std::lower_bound(_glyphs.begin(), _glyphs.end(), codepoint,
                                     [](const Glyph& g, std::uint32_t cp) { return g.Codepoint < cp; });
    return it != _glyphs.end() && it->Codepoint == codepoint ? *it : _glyphs[_fallback];
}

float Font::Kerning(std::uint32_t a, std::uint32_t b) const {
    const int kern = stbtt_GetCodepointKernAdvance(&_backend->Info, static_cast<int>(a), static_cast<int>(b));
    return static_cast<float>(kern) * _backend->Scale / BakeSize;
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
