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
    std::optional<SafeAreaInsets> SafeArea;
    // Plays this many levels through scripted touches, prints one line per level, then quits.
    int AutoPlay = 0;  // --safe-area L,T,R,B; none: the whole window is safe
    // Starts with the sound off for this run; the saved mute setting is left as it is.
    bool Mute = false;
};

// Parses argv. Returns the exit code to leave with when the program should not run (help shown,
// bad arguments), or nothing when it should.
std::optional<int> ParseHostOptions(int argc, char** argv, HostOptions& out);

// "L,T,R,B" in whole non-negative pixels; nothing for anything else.
std::optional<SafeAreaInsets> ParseSafeAreaInsets(const std::string& text);

}  // namespace App

namespace App {

// The safe area those insets leave on a screen of width x height pixels, as Screen::SetSafeArea
// takes it (pixels from the lower-left corner). Insets larger than the screen leave an empty
// area at the inner edge rather than a negative one.
Engine::Rect SafeAreaRect(const SafeAreaInsets& insets, int width, int height);

}  // namespace App
