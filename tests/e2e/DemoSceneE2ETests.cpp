// The tool kit's demo scenes, opened by name in the real executable offscreen: each picture shows
// its tool at work (icons at the screen's edges, the arrow between its objects, cubes lined up, a
// spawned box on the ground by the ring), and an unknown scene name lists the scenes there are.

#include "engine/render/Image.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

int RunUnroll(const std::string& arguments) {
    const std::string command = std::string("LSAN_OPTIONS=suppressions=\"") + UNROLL_LSAN_SUPPRESSIONS +
                                "\" \"" + UNROLL_EXECUTABLE + "\" " + arguments;
    return std::system(command.c_str());
}

// The last frame of a demo scene after this many frames of 1/60 s.
Engine::Image Shot(Testing::TestWorld& tw, const std::string& scene, int frames) {
    const auto file = tw.TempDir() / (scene + ".png");
    const int code = RunUnroll("--offscreen --scene " + scene + " --frames " + std::to_string(frames) +
                               " --fixed-dt 0.016666 --data-dir \"" + (tw.TempDir() / "data").string() +
                               "\" --screenshot \"" + file.string() + "\" --log-level warn");
    EXPECT_EQ(code, 0) << scene;
    Engine::Image image;
    std::string error;
    EXPECT_TRUE(Engine::ReadImage(file, image, error)) << error;
    return image;
}

using Pixel = std::function<bool(int r, int g, int b)>;

// Pixels that match inside [x0, x1) x [y0, y1), y from the top.
int Count(const Engine::Image& image, int x0, int y0, int x1, int y1, const Pixel& match) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(y1, image.Height); ++y) {
        for (int x = std::max(0, x0); x < std::min(x1, image.Width); ++x) {
            const std::uint8_t* p = image.At(x, y);
            n += match(p[0], p[1], p[2]) ? 1 : 0;
        }
    }
    return n;
}

TEST(DemoScenes, PointerArrowIconsSitAtTheScreensEdges) {
    Testing::TestWorld tw;
    const Engine::Image image = Shot(tw, "PointerArrowDemo", 60);
    ASSERT_EQ(image.Width, 540);
    // The icons' badge colour, drawn flat by the UI.
    const Pixel badge = [](int r, int g, int b) {
        return std::abs(r - 255) <= 3 && std::abs(g - 107) <= 3 && std::abs(b - 87) <= 3;
    };
    const int w = image.Width;
    const int h = image.Height;
    EXPECT_GT(Count(image, 0, 0, 120, h, badge), 1500) << "left edge";
    EXPECT_GT(Count(image, w - 120, 0, w, h, badge), 1500) << "right edge";
    EXPECT_GT(Count(image, 0, 0, w, 120, badge), 1500) << "top edge";
    EXPECT_GT(Count(image, 0, h - 120, w, h, badge), 1500) << "bottom edge";
}

TEST(DemoScenes, TheOnboardingArrowLiesBetweenItsObjects) {
    Testing::TestWorld tw;
    const Engine::Image image = Shot(tw, "OnboardingArrowDemo", 120);
    // Above the title: white chevrons on the orange table, nothing else there is white.
    const Pixel white = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
    EXPECT_GT(Count(image, 0, 0, image.Width, 740, white), 3000);
}

TEST(DemoScenes, QueueCubesLineUpInARow) {
    Testing::TestWorld tw;
    const Engine::Image image = Shot(tw, "QueueDemo", 400);  // five cubes made, the first still in front
    const Pixel cube = [](int r, int g, int b) { return b > 170 && b > r + 70 && g > r + 30; };
    // Split the picture into a left part (the spawn pad) and the row in the middle.
    int left = image.Width;
    int right = 0;
    int top = image.Height;
    int bottom = 0;
    int count = 0;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 200; x < image.Width; ++x) {
            const std::uint8_t* p = image.At(x, y);
            if (cube(p[0], p[1], p[2])) {
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_GT(count, 15000) << "five cubes' worth";
    EXPECT_LT(right - left, 150) << "one column";
    EXPECT_GT(bottom - top, 300) << "a long row";
}

TEST(DemoScenes, ASpawnedBoxLandsOnTheGround) {
    Testing::TestWorld tw;
    const Engine::Image image = Shot(tw, "RandomSpawnDemo", 100);  // one press at 0.5 s, landed at 1.5 s
    const Pixel box = [](int r, int g, int b) { return r > 200 && g < 170 && b > 110 && b > g; };
    EXPECT_GT(Count(image, 0, 120, image.Width, 780, box), 1500);
}

TEST(DemoScenes, AnUnknownSceneNameListsTheScenesThereAre) {
    Testing::TestWorld tw;
    const auto err = tw.TempDir() / "err.txt";
    EXPECT_EQ(RunUnroll("--headless --scene Nowhere --frames 1 2> \"" + err.string() + "\""), 2 << 8);
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("no scene 'Nowhere'"), std::string::npos) << text.str();
    for (const char* scene :
         {"Main", "PointerArrowDemo", "OnboardingArrowDemo", "QueueDemo", "RandomSpawnDemo"}) {
        EXPECT_NE(text.str().find(scene), std::string::npos) << scene;
    }
}

}  // namespace
