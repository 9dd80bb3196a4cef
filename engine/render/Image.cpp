/*
 * Moves RGBA8 pictures between memory and files through stb, whose implementations are compiled
 * here, and shrinks them for mip chains. Both file functions fill error only when they return
 * false. HalfSize makes one level per call and turns 1 x 1 into 1 x 1 again, so a caller building
 * a chain must stop there itself.
 */
#include "engine/render/Image.h"

#include <algorithm>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <cerrno>
#include <cstring>
#include <system_error>

namespace Engine {

bool WritePng(const Image& image, const std::filesystem::path& file, std::string& error) {
    // stb reads Width * Height * 4 bytes through a bare pointer, so a short buffer must be refused
    // here.
    if (image.Empty() || image.Pixels.size() != static_cast<std::size_t>(image.Width) * image.Height * 4) {
        error = "no picture to write to " + file.string();
        return false;
    }
    if (stbi_write_png(file.string().c_str(), image.Width, image.Height, 4, image.Pixels.data(),
                       image.Width * 4) == 0) {
        error = "could not write " + file.string() + " (" + std::generic_category().message(errno) + ")";
        return false;
    }
    return true;
}

bool ReadImage(const std::filesystem::path& file, Image& out, std::string& error) {
    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds; out stays untouched on failure.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (data == nullptr) {
        error = file.string() + ": " +
                (stbi_failure_reason() != nullptr ? stbi_failure_reason() : "unreadable image");
        return false;
    }
    out.Width = w;
    out.Height = h;
    out.Pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

Image HalfSize(const Image& image) {
    Image half;
    if (image.Empty()) {
        return half;
    }
    half.Width = std::max(1, image.Width / 2);
    half.Height = std::max(1, image.Height / 2);
    half.Pixels.resize(static_cast<std::size_t>(half.Width) * half.Height * 4);
    for (int y = 0; y < half.Height; ++y) {
        // The clamp acts on a side of one pixel: index 1 falls back to 0, so that row counts
        // twice.
        const int y0 = std::min(2 * y, image.Height - 1);
        const int y1 = std::min(2 * y + 1, image.Height - 1);
        for (int x = 0; x < half.Width; ++x) {
            const int x0 = std::min(2 * x, image.Width - 1);
            const int x1 = std::min(2 * x + 1, image.Width - 1);
            std::uint8_t* out = &half.Pixels[(static_cast<std::size_t>(y) * half.Width + x) * 4];
            for (int c = 0; c < 4; ++c) {
                const int sum =
                    image.At(x0, y0)[c] + image.At(x1, y0)[c] + image.At(x0, y1)[c] + image.At(x1, y1)[c];
                // Adding 2 rounds to nearest: a sum of 6 gives 2, and the largest, 1020, gives
                // 255.
                out[c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return half;
}

}  // namespace Engine
