// The real executable, offscreen: a screenshot of a small fixture scene (a red box in front of the
// camera) is written and shows the box in the middle and the background colour around it.

#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

int RunUnroll(const std::string& arguments) {
    // Under the sanitizers: SDL's bookkeeping for the GL driver the host holds loaded is the one
    // allocation left at exit (see app/GlHost.cpp).
    const std::string command = std::string("LSAN_OPTIONS=suppressions=\"") + UNROLL_LSAN_SUPPRESSIONS +
                                "\" \"" + UNROLL_EXECUTABLE + "\" " + arguments + " --log-level warn";
    return std::system(command.c_str());
}

TEST(ScreenshotE2E, OffscreenRunWritesTheLastFrameAsPng) {
    Testing::TestWorld tw;
    const auto file = tw.TempDir() / "shot.png";
    const auto content = Testing::FixturesDir() / "e2e" / "content";
    ASSERT_EQ(RunUnroll("--offscreen --frames 5 --fixed-dt 0.0166 --content \"" + content.string() +
                        "\" --data-dir \"" + (tw.TempDir() / "data").string() + "\" --screenshot \"" +
                        file.string() + "\""),
              0);
    ASSERT_TRUE(std::filesystem::exists(file));
    Engine::Image image;
    std::string error;
    ASSERT_TRUE(Engine::ReadImage(file, image, error)) << error;
    EXPECT_EQ(image.Width, 540);
    EXPECT_EQ(image.Height, 960);
    const Engine::Color clear = Engine::Camera::DefaultClearColor;
    const std::uint8_t* centre = image.At(270, 480);
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[1], 40);
    EXPECT_LT(centre[2], 40);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{539, 959}, std::pair{20, 900}}) {
        const std::uint8_t* p = image.At(x, y);
        EXPECT_NEAR(p[0], clear.R * 255.0f, 1.5f) << x << "," << y;
        EXPECT_NEAR(p[1], clear.G * 255.0f, 1.5f) << x << "," << y;
        EXPECT_NEAR(p[2], clear.B * 255.0f, 1.5f) << x << "," << y;
    }
}

TEST(ScreenshotE2E, BadScreenshotPathsAreRefusedBeforeAnythingRuns) {
    Testing::TestWorld tw;
    EXPECT_NE(
        RunUnroll("--offscreen --screenshot \"" + (tw.TempDir() / "shot.jpg").string() + "\" 2>/dev/null"),
        0);
    EXPECT_NE(RunUnroll("--offscreen --screenshot \"" + (tw.TempDir() / "nowhere" / "a.png").string() +
                        "\" 2>/dev/null"),
              0);
    EXPECT_NE(RunUnroll("--headless --screenshot \"" + (tw.TempDir() / "a.png").string() + "\" 2>/dev/null"),
              0);
    EXPECT_TRUE(std::filesystem::is_empty(tw.TempDir()));
}

}  // namespace
