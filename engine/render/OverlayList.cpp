#include "engine/render/OverlayList.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstring>
#include <string>

namespace Engine {

namespace {

// stb_easy_font looks every character up in a table of printable ASCII; anything else would read
// past it.
std::string Printable(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c != '\n' && (c < 32 || c > 126)) {
            c = '?';
        }
    }
    return out;
}

}  // namespace

void OverlayList::AddDebugText(std::string_view text, Vec2 position, float scale, Color color) {
    std::string printable = Printable(text);
    // 64 bytes a quad; no glyph takes more than four quads per character cell.
    _textScratch.resize(std::max<std::size_t>(printable.size() * 270, 1024));
    const int quads = stb_easy_font_print(0.0f, 0.0f, printable.data(), nullptr, _textScratch.data(),
                                          static_cast<int>(_textScratch.size()));
    // Each quad is an axis-aligned rectangle: 4 vertices of x, y, z and a colour (16 bytes), y
    // counted downwards from the text's top-left corner.
    for (int q = 0; q < quads; ++q) {
        float corners[4][2];
        for (int v = 0; v < 4; ++v) {
            std::memcpy(corners[v], _textScratch.data() + (q * 4 + v) * 16, sizeof(corners[v]));
        }
        const float x0 = std::min({corners[0][0], corners[1][0], corners[2][0], corners[3][0]});
        const float x1 = std::max({corners[0][0], corners[1][0], corners[2][0], corners[3][0]});
        const float y0 = std::min({corners[0][1], corners[1][1], corners[2][1], corners[3][1]});
        const float y1 = std::max({corners[0][1], corners[1][1], corners[2][1], corners[3][1]});
        OverlayQuad quad;
        quad.Fill = OverlayFill::Solid;
        quad.Box = {position.x + x0 * scale, position.y - y1 * scale, (x1 - x0) * scale, (y1 - y0) * scale};
        quad.Tint = color;
        _quads.push_back(std::move(quad));
    }
}

}  // namespace Engine
