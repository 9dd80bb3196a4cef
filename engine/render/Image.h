#pragma once
// Image: RGBA8 pixels in memory, rows from the top (as PNG files store them). Screenshots are read
// back from a backend into one and written as PNG; textures are read from PNG into one.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;  // Width * Height * 4 bytes, top row first

    bool Empty() const { return Width <= 0 || Height <= 0; }
    // x from the left, y from the top; the four channels of that pixel.
    const std::uint8_t* At(int x, int y) const {
        return &Pixels[(static_cast<std::size_t>(y) * Width + x) * 4];
    }
};

// The next level of a mip chain: half the size each way (at least one pixel), each pixel the
// rounded mean of the two by two it covers (of what there is of it at an odd edge). The halves of
// a texture are made on the CPU: a software rasteriser would otherwise compile a pipeline of its
// own for the first texture it makes levels for.
Image HalfSize(const Image& image);

// Writes a PNG. False with a message naming the file and what went wrong.
bool WritePng(const Image& image, const std::filesystem::path& file, std::string& error);

// Reads a PNG (or any format stb_image knows) as RGBA. False with a message naming the file.
bool ReadImage(const std::filesystem::path& file, Image& out, std::string& error);

}  // namespace Engine
