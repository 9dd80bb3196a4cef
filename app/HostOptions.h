#pragma once
// The command line of the unroll executable.

#include "engine/core/Math.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace App {

enum class HostKind { Window, Offscreen, Headless };

// Insets of the screen's safe area in pixels, as a phone with a notch reports them.
struct SafeAreaInsets {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// The size of the window (in window points) or of the offscreen frame and the headless screen (in
// pixels), as --size WxH gives it.
struct ScreenSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const ScreenSize&) const = default;
};

struct HostOptions {
    HostKind Host = HostKind::Window;
    std::int64_t Frames = 0;  // 0: run until closed or signalled
    float FixedDt = 0.0f;     // 0: real frame time
    std::uint64_t Seed = 0;
    bool SeedGiven = false;
    std::optional<std::filesystem::path> DataDir;
    std::optional<std::filesystem::path> ContentDir;
    std::string LogLevel = "info";
    bool CheckContent = false;  // load every catalog entry, report faults, exit
    // Renders the last frame to this PNG (window or offscreen host; with no display the
    // offscreen host is taken). Without --frames the offscreen host then runs one frame.
    std::optional<std::filesystem::path> Screenshot;
    bool FramesGiven = false;
    // Logs frame-time percentiles on exit.
    bool Stats = false;
    std::optional<SafeAreaInsets> SafeArea;  // --safe-area L,T,R,B; none: the whole window is safe
    std::optional<ScreenSize> Size;          // --size WxH; none: the phone-shaped 540 x 960
    // Plays this many levels through scripted touches, prints one line per level, then quits.
    int AutoPlay = 0;
    // Wall-clock seconds a start-up may take before it counts as failed: a backstop for a start
    // that hangs without an error to report. Not a command-line option.
    double StartUpTimeout = 60.0;
    // Starts with the sound off for this run; the saved mute setting is left as it is.
    bool Mute = false;
    // Opens this scene of the content (its catalog address) instead of the game's start-up chain.
    std::optional<std::string> Scene;
};

// The ranges the command line accepts.
constexpr std::int64_t MaxFrames = 1'000'000'000;  // about 193 days at 60 frames a second
constexpr float MaxFixedDt = 1.0f;                 // seconds; physics steps are capped anyway
constexpr std::int64_t MaxAutoPlay = 10'000'000;
constexpr int MaxInset = 100'000;      // pixels; no screen is larger
constexpr int MaxScreenSide = 16'384;  // pixels; what GL ES 3 drivers promise at least for a surface

// Parses argv. Returns the exit code to leave with when the program should not run (0 after
// --help or --version, 2 for a command line that cannot run, with a message), or nothing when it
// should. A relative --data-dir is made absolute from the working directory.
std::optional<int> ParseHostOptions(int argc, char** argv, HostOptions& out);

// "L,T,R,B" in whole pixels from 0 to MaxInset; nothing for anything else.
std::optional<SafeAreaInsets> ParseSafeAreaInsets(const std::string& text);
// "WxH" (an 'x' or 'X' between) in whole pixels from 1 to MaxScreenSide; nothing for anything else.
std::optional<ScreenSize> ParseScreenSize(const std::string& text);
// Seconds above 0 and at most MaxFixedDt; nothing for anything else (nan, inf, 1e39, "0").
std::optional<float> ParseFrameTime(const std::string& text);
// A whole number from 0 to 2^64 - 1 in decimal digits; nothing for "-1", "2^64" and the like.
std::optional<std::uint64_t> ParseSeed(const std::string& text);

}  // namespace App

namespace App {

// The safe area those insets leave on a screen of width x height pixels, as Screen::SetSafeArea
// takes it (pixels from the lower-left corner). Insets larger than the screen leave an empty
// area at the inner edge rather than a negative one.
Engine::Rect SafeAreaRect(const SafeAreaInsets& insets, int width, int height);

}  // namespace App
