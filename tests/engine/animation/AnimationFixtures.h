/*
 * Finds and parses the JSON fixtures of the animation tests; an environment variable can replace
 * the folder that was fixed at build time.
 */
#pragma once
// Reading the controller fixtures of tests/fixtures/animation.

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace Testing {

inline std::filesystem::path AnimationFixturesDir() {
    if (const char* dir = std::getenv("UNROLL_TEST_FIXTURES")) {
        return std::filesystem::path(dir) / "animation";
    }
    return UNROLL_ANIMATION_FIXTURES;
}

inline nlohmann::json ReadAnimationFixture(const std::string& name) {
    std::ifstream in(AnimationFixturesDir() / name);
    // Checked here because a parse error on an unopened stream would not name the file.
    if (!in) {
        throw std::runtime_error("missing fixture " + (AnimationFixturesDir() / name).string());
    }
    return nlohmann::json::parse(in);
}

}  // namespace Testing
