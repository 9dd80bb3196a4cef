/*
 * Walks a query string once from left to right, cutting it at each '&' into pairs and each pair at
 * its first '=' into a name and a value. A chain of name tests picks the rule for the value: one
 * that passes is written to the caller's HostOptions, one that fails adds a message to the
 * returned list, and the walk goes on either way. A repeated name is judged each time, so the last
 * accepted value stays. Nothing is percent-decoded: "mute=%31" is refused.
 */
#include "app/PageQuery.h"

#include "engine/core/Log.h"

#include <cstdint>
#include <string_view>

namespace App {

namespace {

// At most this much of a refused value goes into a message: the query is anyone's text.
constexpr std::size_t MaxQuoted = 40;
constexpr std::size_t MaxSceneName = 64;

std::string Quoted(std::string_view text) {
    std::string out;
    for (const char c : text.substr(0, MaxQuoted)) {
        out += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return "'" + out + (text.size() > MaxQuoted ? "...'" : "'");
}

}  // namespace

std::vector<std::string> ParsePageQuery(const std::string& query, HostOptions& out) {
    std::vector<std::string> refused;
    std::string_view rest(query);
    if (!rest.empty() && rest.front() == '?') {
        rest.remove_prefix(1);
    }
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        // Without the test for npos, amp + 1 would wrap to 0 after the last pair and hand back the
        // same text for ever.
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (pair.empty()) {
            continue;
        }
        const std::size_t eq = pair.find('=');
        const std::string_view name = pair.substr(0, eq);
        // A name without '=' gets an empty value, so "mute" is refused just as "mute=" is.
        const std::string value(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
        if (name == "autoplay") {
            const auto levels = ParseSeed(value);
            // The range is tested on the 64-bit number, before the cast to int could cut it short.
            if (levels && *levels >= 1 && *levels <= static_cast<std::uint64_t>(MaxAutoPlay)) {
                out.AutoPlay = static_cast<int>(*levels);
            } else {
                refused.push_back("autoplay takes a number of levels from 1 to " +
                                  std::to_string(MaxAutoPlay) + ", not " + Quoted(value));
            }
        } else if (name == "seed") {
            if (const auto seed = ParseSeed(value)) {
                out.Seed = *seed;
                out.SeedGiven = true;
            } else {
                refused.push_back("seed takes a whole number from 0 to 2^64 - 1, not " + Quoted(value));
            }
        } else if (name == "mute") {
            if (value == "1" || value == "0") {
                out.Mute = value == "1";
            } else {
                refused.push_back("mute takes 1 or 0, not " + Quoted(value));
            }
        } else if (name == "log") {
            // Only receives the parsed level; the option keeps the text.
            Engine::LogLevel level{};
            if (Engine::Log::ParseLevel(value, level)) {
                out.LogLevel = value;
            } else {
                refused.push_back("log takes trace, debug, info, warn, error or off, not " + Quoted(value));
            }
        } else if (name == "scene") {
            // A catalog address of a scene; the host checks it against the content. Letters and
            // digits only, as every scene of the content is named.
            const bool plain =
                !value.empty() && value.size() <= MaxSceneName &&
                value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789") ==
                    std::string::npos;
            if (plain) {
                out.Scene = value;
            } else {
                refused.push_back("scene takes the name of a scene of the content, not " + Quoted(value));
            }
        } else {
            refused.push_back("the page has no parameter " + Quoted(name));
        }
    }
    return refused;
}

}  // namespace App
