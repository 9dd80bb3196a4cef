// The halves of a mip chain made on the CPU: sizes at every shape and the mean of what each covers.

#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::Image;

// One channel's values, the others zero except an opaque alpha.
Image Gray(int width, int height, std::vector<int> values) {
    // The size is taken as given, so a caller must pass exactly width times height values, row by
    // row from the top.
    Image image;
    image.Width = width;
    image.Height = height;
    for (const int v : values) {
        // Four bytes make a pixel, with the value in the first, so each step of four in Reds meets
        // the next pixel.
        image.Pixels.insert(image.Pixels.end(), {static_cast<std::uint8_t>(v), 0, 0, 255});
    }
    return image;
}

std::vector<int> Reds(const Image& image) {
    std::vector<int> reds;
    for (std::size_t i = 0; i < image.Pixels.size(); i += 4) {
        reds.push_back(image.Pixels[i]);
    }
    return reds;
}

struct HalfCase {
    const char* Name;
    Image From;
    int Width, Height;
    std::vector<int> Reds;
};

TEST(HalfSize, HalvesEachWayAndAveragesWhatEachPixelCovers) {
    // In the first case the left block holds 0, 4, 4 and 8, mean 4. In the second, 0, 0, 1 and 1
    // give 0.5, which rounds up to 1. A side of one pixel stays one: the column averages 10 with
    // 20, then 30 with 50.
    const HalfCase cases[] = {
        {"four by two", Gray(4, 2, {0, 4, 8, 8, 4, 8, 8, 8}), 2, 1, {4, 8}},
        {"rounds to the nearest", Gray(2, 2, {0, 0, 1, 1}), 1, 1, {1}},
        {"a column", Gray(1, 4, {10, 20, 30, 50}), 1, 2, {15, 40}},
        {"an odd width drops the last column", Gray(3, 1, {10, 30, 200}), 1, 1, {20}},
        {"one pixel stays one pixel", Gray(1, 1, {77}), 1, 1, {77}},
        {"nothing stays nothing", Image{}, 0, 0, {}},
    };
    for (const HalfCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const Image half = Engine::HalfSize(c.From);
        EXPECT_EQ(half.Width, c.Width);
        EXPECT_EQ(half.Height, c.Height);
        EXPECT_EQ(Reds(half), c.Reds);
        // Alpha is each pixel's fourth byte; an empty image skips the loop.
        for (std::size_t i = 3; i < half.Pixels.size(); i += 4) {
            EXPECT_EQ(half.Pixels[i], 255) << "alpha is averaged like the colours";
        }
    }
}

}  // namespace
