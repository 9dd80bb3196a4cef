/*
 * Paints small square images texel by texel from formulas. MakeProceduralTexture picks a painter
 * by name; each painter hands Fill a function from texel to colour, and Fill converts the result
 * to opaque RGBA bytes. The grain comes from Noise, which blends hashed lattice values and depends
 * on nothing but its arguments. To tile, a painter must scale its coordinates so that the image
 * spans a whole number of noise periods.
 */
#include "engine/render/internal/ProceduralTextures.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Engine::Internal {

namespace {

constexpr int Size = 128;
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

// A repeatable hash of a lattice point, 0..1.
float Hash(int x, int y) {
    // Unsigned arithmetic, so that overflow wraps in a defined way and negative coordinates are
    // allowed.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Value noise that wraps every `period` cells, so textures made from it tile.
float Noise(float x, float y, int period) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    auto at = [period](int ix, int iy) {
        // The second remainder brings negatives into range: with period 4, -1 becomes 3.
        return Hash(((ix % period) + period) % period, ((iy % period) + period) % period);
    };
    // Smoothstep weights are flat at both ends, so no crease shows along the cell borders; 0.25
    // becomes about 0.156.
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

std::uint8_t ToByte(float v) {
    // Adding a half rounds to the nearest byte: 0.5 gives 128, and 1.0 still gives 255.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

template <class F>
Image Fill(int size, F&& colourAt) {
    Image image;
    image.Width = size;
    image.Height = size;
    image.Pixels.resize(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Vec3 c = colourAt(x, y);
            std::uint8_t* p = &image.Pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = ToByte(c.x);
            p[1] = ToByte(c.y);
            p[2] = ToByte(c.z);
            p[3] = 255;
        }
    }
    return image;
}

Image Paper() {
    // Soft white with the embossed dots of quilted paper: each 16-pixel cell has a gentle dimple.
    return Fill(Size, [](int x, int y) {
        // The cell's centre lies between texels 7 and 8, hence 7.5. The dimple fades to nothing at
        // that radius, so neighbouring cells meet without a step.
        const float cx = static_cast<float>(x % 16) - 7.5f;
        const float cy = static_cast<float>(y % 16) - 7.5f;
        const float d = std::sqrt(cx * cx + cy * cy) / 7.5f;
        const float dimple = d < 1.0f ? 0.05f * (1.0f - d) * (1.0f - d) : 0.0f;
        // 128 texels at 0.25 make 32 cells, the same as the period, so the grain wraps.
        const float grain = (Noise(x * 0.25f, y * 0.25f, Size / 4) - 0.5f) * 0.025f;
        const float v = 0.98f - dimple + grain;
        return Vec3(v, v * 0.99f, v * 0.96f);
    });
}

Image Wood() {
    // Light, warm planks: grain lines along x that waver a little, no dark knots.
    return Fill(Size, [](int x, int y) {
        const float u = static_cast<float>(x) / Size;
        const float v = static_cast<float>(y) / Size;
        const float waver = Noise(u * 4.0f, v * 4.0f, 4) * 0.6f + Noise(u * 8.0f, v * 8.0f, 8) * 0.2f;
        // Six whole waves over the height, and a waver that itself wraps, keep the top and bottom
        // edges matching.
        const float grain = 0.5f + 0.5f * std::sin(TwoPi * (v * 6.0f + waver));
        // Along v there are 64 cells, two full periods of 32.
        const float fine = Noise(u * 32.0f, v * 64.0f, 32) * 0.06f;
        const float plank = (y % 32 == 0) ? 0.08f : 0.0f;
        const float shade = 0.92f - grain * 0.1f - fine - plank;
        return Vec3(0.86f, 0.68f, 0.49f) * shade + Vec3(0.06f, 0.05f, 0.04f);
    });
}

Image Tiles() {
    // Glazed wall tiles: four a side, soft grout lines, each tile a touch lighter at its top so
    // the wall reads as a surface without any tile standing out.
    return Fill(Size, [](int x, int y) {
        const int cell = Size / 4;
        const int tx = x % cell;
        const int ty = y % cell;
        // Texels to the nearest border of the 32-texel tile: 0 is darkest, 1 is half way, so the
        // line between two tiles is four texels wide.
        const int edge = std::min(std::min(tx, cell - 1 - tx), std::min(ty, cell - 1 - ty));
        const float grout = edge < 1 ? 0.88f : edge < 2 ? 0.94f : 1.0f;
        const float sheen = 0.97f + 0.03f * static_cast<float>(ty) / static_cast<float>(cell);
        const float grain = (Noise(x * 0.125f, y * 0.125f, Size / 8) - 0.5f) * 0.02f;
        return Vec3(grout * sheen + grain);
    });
}

Image Checker() {
    return Fill(Size, [](int x, int y) {
        // Eight squares a side, an even number, so the pattern still alternates across the repeat.
        const bool light = ((x / 16) + (y / 16)) % 2 == 0;
        return light ? Vec3(0.95f) : Vec3(0.6f);
    });
}

}  // namespace

// This list and the branches of MakeProceduralTexture must name the same textures.
bool IsProceduralTexture(std::string_view name) {
    return name == "paper" || name == "wood" || name == "tiles" || name == "checker" || name == "white";
}

Image MakeProceduralTexture(std::string_view name) {
    if (name == "paper") {
        return Paper();
    }
    if (name == "wood") {
        return Wood();
    }
    if (name == "tiles") {
        return Tiles();
    }
    if (name == "checker") {
        return Checker();
    }
    if (name == "white") {
        // One flat colour, so a few texels are enough.
        return Fill(4, [](int, int) { return Vec3(1.0f); });
    }
    return {};
}

}  // namespace Engine::Internal
