#include "engine/render/Image.h"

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

}  // namespace Engine
