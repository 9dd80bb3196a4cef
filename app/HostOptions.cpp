/*
 * Turns argv into a HostOptions, or into an exit code when the program should not run. Options
 * that need strict parsing are bound to local strings: a check refuses bad text during the parse
 * with a message of its own, and once the parse is through the same parser reads the text again
 * for its value. Other options, such as the screenshot path and the log level, are bound straight
 * to the result's fields. SafeAreaRect stands apart and turns parsed insets into a rectangle for a
 * given screen size.
 */
#include "app/HostOptions.h"

#include "engine/core/Log.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <version>

namespace App {

// Reads number, comma, number and so on from a stream, so "0,88,0,34" gives Left 0, Top 88, Right
// 0, Bottom 34. The extraction skips white space before a number, but a space before a comma or
// after the last number is refused.
std::optional<SafeAreaInsets> ParseSafeAreaInsets(const std::string& text) {
    std::istringstream in(text);
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        // A number too large for int makes the extraction itself fail, so it ends here like text
        // that is no number.
        if (!(in >> values[i]) || values[i] < 0 || values[i] > MaxInset) {
            return std::nullopt;
        }
        if (i < 3 && in.get() != ',') {
            return std::nullopt;
        }
    }
    // The loop takes a comma only after the first three numbers, so whatever follows the fourth is
    // still in the stream: "0,88,0,34px" stops here at the 'p'.
    if (in.peek() != std::char_traits<char>::eof()) {
        return std::nullopt;
    }
    return SafeAreaInsets{values[0], values[1], values[2], values[3]};
}

// Splits at the first 'x' and parses each half on its own. A second 'x' stays in the right half
// and fails there: "10x20x30" leaves "20x30", where the number ends before the text does.
std::optional<ScreenSize> ParseScreenSize(const std::string& text) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return std::nullopt;
    }
    ScreenSize size;
    int* sides[] = {&size.Width, &size.Height};
    const std::string parts[] = {text.substr(0, x), text.substr(x + 1)};
    for (int i = 0; i < 2; ++i) {
        const std::string& part = parts[i];
        const char* end = part.data() + part.size();
        const auto [ptr, ec] = std::from_chars(part.data(), end, *sides[i]);
        // from_chars stops quietly at the first character it cannot use, so only ptr == end proves
        // that the whole half was a number. It takes no leading space or '+', and a value beyond
        // int comes back as an error in ec.
        if (part.empty() || ec != std::errc() || ptr != end || *sides[i] < 1 || *sides[i] > MaxScreenSide) {
            return std::nullopt;
        }
    }
    return size;
}

namespace {

// What the player typed, short enough for a message even when it is a 300-digit number.
std::string Quoted(const std::string& text) {
    constexpr std::size_t Longest = 24;
    return "'" + (text.size() > Longest ? text.substr(0, Longest) + "..." : text) + "'";
}

// A whole decimal number in [low, high], digits only (a leading '-' only where low is negative).
std::optional<std::int64_t> WholeNumber(const std::string& text, std::int64_t low, std::int64_t high) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    // Overflow beyond 64 bits shows in ec and trailing characters show in ptr, so "12a" is refused
    // although 12 was read. The range test counts only once both have passed.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// Makes the check for a whole-number option. CLI11 takes an empty string as "valid" and other text
// as the error message; the range given as second argument describes the value in the help. The
// limits are captured by value because the validator is used after this function has returned.
CLI::Validator WholeNumberIn(std::int64_t low, std::int64_t high) {
    return CLI::Validator(
        [low, high](std::string& value) -> std::string {
            if (WholeNumber(value, low, high)) {
                return {};
            }
            return "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                   ", not " + Quoted(value);
        },
        std::to_string(low) + ".." + std::to_string(high));
}

}  // namespace

std::optional<float> ParseFrameTime(const std::string& text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
#if defined(__cpp_lib_to_chars)
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    const bool whole = ec == std::errc() && ptr == end;
#else
    // The browser build's libc++ has no from_chars for floats. strtof in the "C" locale reads the
    // same decimal forms; it also reads hexadecimal and "inf", which the digits-only look refuses
    // first, as from_chars does.
    const bool plain = text.find_first_not_of("0123456789.eE+-") == std::string::npos;
    char* stop = nullptr;
    if (plain && !text.empty()) {
        value = std::strtof(text.c_str(), &stop);
    }
    // strtof leaves stop at the first character it did not read, so text such as "0.5.1" ends
    // short of end. When strtof was not called, stop is still null and cannot equal end.
    const bool whole = plain && stop == end;
#endif
    // Every comparison with NaN is false, so NaN would slip through both range tests; the finite
    // test is what refuses it.
    if (text.empty() || !whole || !std::isfinite(value) || value <= 0.0f || value > MaxFixedDt) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint64_t> ParseSeed(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The empty test has to come before front(), which needs at least one character. No range test
    // follows because the whole 64-bit range is allowed; 18446744073709551616, one too many, is
    // reported through ec.
    if (text.empty() || text.front() == '-' || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// Works in three steps: register the options, parse, convert the texts. CLI11 writes into the
// local strings and flags by reference, so they must live until the parse is done. Fields bound
// directly to out are written by the parse itself, the others only after it has succeeded.
std::optional<int> ParseHostOptions(int argc, char** argv, HostOptions& out) {
    CLI::App cli{"Unroll: tap the toilet rolls, clear the table."};
    cli.set_version_flag("--version", "unroll 0.1");

    bool headless = false;
    bool offscreen = false;
    // The option pointer is kept because --offscreen and --screenshot name it as the one they
    // cannot be combined with.
    auto* headlessFlag = cli.add_flag("--headless", headless, "Run without a window and without a GPU");
    cli.add_flag("--offscreen", offscreen, "Render with a real GL context but no window (needs no display)")
        ->excludes(headlessFlag);
    std::string framesText;
    auto* frames = cli.add_option("--frames", framesText, "Stop after this many frames (0: run until closed)")
                       ->check(WholeNumberIn(0, MaxFrames));
    cli.add_option("--screenshot", out.Screenshot,
                   "Write the last frame to this PNG file (not with --headless)")
        ->excludes(headlessFlag)
        ->check(
            [](const std::string& value) -> std::string {
                const std::filesystem::path file(value);
                std::string ext = file.extension().string();
                // Lower-cased so that "SHOT.PNG" passes too. The cast to unsigned char is needed
                // because tolower is undefined for negative char values.
                for (char& c : ext) {
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                }
                if (ext != ".png") {
                    return "the screenshot is written as PNG; give a file name ending in .png";
                }
                // A bare file name such as "shot.png" has an empty parent path and means the
                // working directory, so there is no folder to look for.
                const std::filesystem::path dir = file.parent_path();
                if (!dir.empty() && !std::filesystem::is_directory(dir)) {
                    return "the folder " + dir.string() + " does not exist";
                }
                return {};
            },
            "FILE.png");
    cli.add_flag("--stats", out.Stats, "Log frame-time percentiles on exit");
    std::string fixedDtText;
    cli.add_option("--fixed-dt", fixedDtText, "Step every frame by this many seconds instead of real time")
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                return ParseFrameTime(value)
                           ? std::string()
                           : "expected seconds above 0 and at most 1, as in 0.0166, not " + Quoted(value);
            },
            "SECONDS"));
    std::string seedText;
    auto* seed = cli.add_option("--seed", seedText, "Seed of the random source (0 to 18446744073709551615)")
                     ->check(CLI::Validator(
                         [](std::string& value) -> std::string {
                             return ParseSeed(value)
                                        ? std::string()
                                        : "expected a whole number from 0 to 18446744073709551615, not " +
                                              Quoted(value);
                         },
                         "N"));
    std::string dataDirText;
    auto* dataDir =
        cli.add_option("--data-dir", dataDirText,
                       "Where progress is saved (default: the user's data directory)")
            ->check(CLI::Validator(
                [](std::string& value) -> std::string {
                    return value.empty()
                               ? "give a folder; an empty name would put the save at the root of the "
                                 "file system"
                               : std::string();
                },
                "DIR"));
    cli.add_option("--content", out.ContentDir, "The content directory")->check(CLI::ExistingDirectory);
    std::string autoPlayText;
    cli.add_option("--autoplay", autoPlayText,
                   "Play this many levels automatically through touches, print one line per level, then quit")
        ->check(WholeNumberIn(1, MaxAutoPlay));
    cli.add_flag("--check-content", out.CheckContent,
                 "Load every asset of the catalog, print every content error and exit (1 if there was one)");
    // get_option throws for a name it does not know, so --autoplay has to be registered before
    // this line.
    cli.add_option("--scene", out.Scene,
                   "Open this scene of the content instead of the game (an unknown name lists the scenes)")
        ->excludes(cli.get_option("--autoplay"));
    cli.add_flag("--mute", out.Mute, "Start with the sound off (the saved mute setting is not changed)");
    // IsMember without a filter compares exactly, so "Info" is refused.
    cli.add_option("--log-level", out.LogLevel, "trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));

    std::string safeArea;
    cli.add_option("--safe-area", safeArea,
                   "Simulate a phone's safe-area insets in pixels: left,top,right,bottom")
        ->check([](const std::string& v) {
            return ParseSafeAreaInsets(v) ? std::string()
                                          : "expected four whole pixel counts from 0 to " +
                                                std::to_string(MaxInset) + ", as in 0,88,0,34";
        });

    std::string sizeText;
    cli.add_option("--size", sizeText,
                   "Size of the window (in points) or of the offscreen frame (in pixels), as in 1080x2340")
        ->check([](const std::string& v) {
            return ParseScreenSize(v)
                       ? std::string()
                       : "expected WIDTHxHEIGHT in whole pixels from 1 to " + std::to_string(MaxScreenSide) +
                             ", as in 1080x2340, not " + Quoted(v);
        });

    try {
        // CLI11 also reports --help and --version by throwing a ParseError, one whose exit code is
        // 0; cli.exit prints the text that belongs to it.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = cli.exit(e);
        // --help and --version end well; anything else is a command line that cannot run.
        return code == 0 ? 0 : 2;
    }
    out.Host = headless ? HostKind::Headless : offscreen ? HostKind::Offscreen : HostKind::Window;
    // The count tells "--frames 0" from no --frames at all, since Frames is 0 in both cases.
    // SeedGiven does the same for seed 0.
    out.FramesGiven = frames->count() > 0;
    if (out.FramesGiven) {
        // Dereferenced without a test because the option's check has already accepted this text
        // with the same limits. Change the limits in both places together; the same holds for the
        // conversions below.
        out.Frames = *WholeNumber(framesText, 0, MaxFrames);
    }
    // Empty text can only mean that the option was not given, because its check refuses an empty
    // value.
    if (!fixedDtText.empty()) {
        out.FixedDt = *ParseFrameTime(fixedDtText);
    }
    out.SeedGiven = seed->count() > 0;
    if (out.SeedGiven) {
        out.Seed = *ParseSeed(seedText);
    }
    if (dataDir->count() > 0) {
        // Relative to where the game was started, as the player typed it, whatever it does later.
        std::error_code ec;
        std::filesystem::path absolute = std::filesystem::absolute(dataDirText, ec);
        // lexically_normal works on the text alone, so the folder need not exist yet:
        // "saves/../data" typed in /home/p becomes /home/p/data. If the absolute path cannot be
        // found, the path stays as typed.
        out.DataDir = ec ? std::filesystem::path(dataDirText) : absolute.lexically_normal();
    }
    if (!autoPlayText.empty()) {
        // The cast loses nothing: MaxAutoPlay is far below the largest int.
        out.AutoPlay = static_cast<int>(*WholeNumber(autoPlayText, 1, MaxAutoPlay));
    }
    if (!safeArea.empty()) {
        out.SafeArea = ParseSafeAreaInsets(safeArea);
    }
    if (!sizeText.empty()) {
        out.Size = ParseScreenSize(sizeText);
    }
    return std::nullopt;
}

// The origin is the lower-left corner, so Bottom moves the rectangle up while Top only makes it
// shorter. On 1080 x 2340, insets 0,88,0,34 give x 0, y 34, width 1080 and height 2340 - 88 - 34 =
// 2218.
Engine::Rect SafeAreaRect(const SafeAreaInsets& insets, int width, int height) {
    // Clamped so that the empty area still starts on the screen: Left 2000 on a width of 1080
    // gives x 1080 and width 0.
    const int left = std::min(insets.Left, width);
    const int bottom = std::min(insets.Bottom, height);
    const int w = std::max(0, width - insets.Left - insets.Right);
    const int h = std::max(0, height - insets.Top - insets.Bottom);
    return {static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(w),
            static_cast<float>(h)};
}

}  // namespace App
