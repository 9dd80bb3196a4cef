#pragma once
// Part of unroll --check-content: a level's order matters. The real game is started at the level,
// headless and in this process, once per roll, the lowest rolls first; the roll is tapped first of
// all, and the level passes as soon as one roll backs up (it ran into a higher roll).

#include <filesystem>
#include <string>

namespace App::OrderCheck {

// Empty when a roll tapped first backs up; otherwise what went wrong.
std::string CheckAWrongOrderBacksUp(const std::filesystem::path& contentDir, int level,
                                    const std::filesystem::path& dataDir);

}  // namespace App::OrderCheck
