/*
 * Moves RGBA pictures between the framebuffer, memory and PNG files. stb's function bodies are
 * compiled here, because the two IMPLEMENTATION macros are defined before its headers; defining
 * them in a second source file would give duplicate symbols at link time.
 */
#include "engine/render/Image.h"

#include <epoxy/gl.h>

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

Image ReadFramebuffer(int width, int height) {
    Image image;
    image.Width = width;
    image.Height = height;
    // Widening the width first makes the whole product std::size_t, so a large picture doesn't
    // overflow int.
    image.Pixels.resize(static_cast<std::size_t>(width) * height * 4);
    // Rows are packed without padding, which the row arithmetic below relies on. The setting stays
    // in the GL context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
    // GL's first row is the bottom one; pictures start at the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in. With height 5, rows 0 and 4 then 1 and 3 change places, and
    // the middle row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = &image.Pixels[static_cast<std::size_t>(y) * row];
        std::uint8_t* b = &image.Pixels[static_cast<std::size_t>(height - 1 - y) * row];
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return image;
}

bool WritePng(const Image& image, const std::filesystem::path& file, std::string& error) {
    // stb reads Width * Height * 4 bytes without knowing the buffer's length, so a mismatch is
    // turned away first.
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
    // The final 4 asks for four channels whatever the file holds, which is why the copy below uses
    // 4 and not channels.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (data == nullptr) {
        error = file.string() + ": " +
                (stbi_failure_reason() != nullptr ? stbi_failure_reason() : "unreadable image");
        return false;
    }
    // out is touched only after a successful load, so a failure leaves the caller's picture as it
    // was.
    out.Width = w;
    out.Height = h;
    out.Pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace Engine
