#include "app/HostOptions.h"

#include "engine/core/Log.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <sstream>

namespace App {

std::optional<SafeAreaInsets> ParseSafeAreaInsets(const std::string& text) {
    std::istringstream in(text);
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!(in >> values[i]) || values[i] < 0) {
            return std::nullopt;
        }
        if (i < 3 && in.get() != ',') {
            return std::nullopt;
        }
    }
    if (in.peek() != std::char_traits<char>::eof()) {
        return std::nullopt;
    }
    return SafeAreaInsets{values[0], values[1], values[2], values[3]};
}

std::optional<int> ParseHostOptions(int argc, char** argv, HostOptions& out) {
    CLI::App cli{"Unroll: tap the toilet rolls, clear the table."};
    cli.set_version_flag("--version", "unroll 0.1");

    bool headless = false;
    bool offscreen = false;
    auto* headlessFlag = cli.add_flag("--headless", headless, "Run without a window and without a GPU");
    cli.add_flag("--offscreen", offscreen, "Render with a real GL context but no window (needs no display)")
        ->excludes(headlessFlag);
    auto* frames =
        cli.add_option("--frames", out.Frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", out.Screenshot,
                   "Write the last frame to this PNG file (not with --headless)")
        ->excludes(headlessFlag)
        ->check(
            [](const std::string& value) -> std::string {
                const std::filesystem::path file(value);
                std::string ext = file.extension().string();
                for (char& c : ext) {
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                }
                if (ext != ".png") {
                    return "the screenshot is written as PNG; give a file name ending in .png";
                }
                const std::filesystem::path dir = file.parent_path();
                if (!dir.empty() && !std::filesystem::is_directory(dir)) {
                    return "the folder " + dir.string() + " does not exist";
                }
                return {};
            },
            "FILE.png");
    cli.add_flag("--stats", out.Stats, "Log frame-time percentiles on exit");
    cli.add_option("--fixed-dt", out.FixedDt, "Step every frame by this many seconds instead of real time")
        ->check(CLI::PositiveNumber);
    auto* seed = cli.add_option("--seed", out.Seed, "Seed of the random source");
    cli.add_option("--data-dir", out.DataDir, "Where progress is saved (default: the user's data directory)");
    cli.add_option("--content", out.ContentDir, "The content directory")->check(CLI::ExistingDirectory);
    cli.add_option("--autoplay", out.AutoPlay,
                   "Play this many levels automatically through touches, print one line per level, then quit")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--check-content", out.CheckContent,
                 "Load every asset of the catalog, print every content error and exit (1 if there was one)");
    cli.add_flag("--mute", out.Mute, "Start with the sound off (the saved mute setting is not changed)");
    cli.add_option("--log-level", out.LogLevel, "trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));

    std::string safeArea;
    cli.add_option("--safe-area", safeArea,
                   "Simulate a phone's safe-area insets in pixels: left,top,right,bottom")
        ->check([](const std::string& v) {
            return ParseSafeAreaInsets(v) ? std::string()
                                          : "expected four whole pixel counts, as in 0,88,0,34";
        });

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    out.Host = headless ? HostKind::Headless : offscreen ? HostKind::Offscreen : HostKind::Window;
    out.FramesGiven = frames->count() > 0;
    out.SeedGiven = seed->count() > 0;
    if (!safeArea.empty()) {
        out.SafeArea = ParseSafeAreaInsets(safeArea);
    }
    return std::nullopt;
}

Engine::Rect SafeAreaRect(const SafeAreaInsets& insets, int width, int height) {
    const int left = std::min(insets.Left, width);
    const int bottom = std::min(insets.Bottom, height);
    const int w = std::max(0, width - insets.Left - insets.Right);
    const int h = std::max(0, height - insets.Top - insets.Bottom);
    return {static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(w),
            static_cast<float>(h)};
}

}  // namespace App
