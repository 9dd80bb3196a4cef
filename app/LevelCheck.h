#pragma once
// The level part of unroll --check-content: every level template has the shape the level flow
// relies on, the level data counts the templates there are, and the automated player wins every
// level of the real game, headless and in this process.

#include <filesystem>
#include <iosfwd>

namespace App {

// Prints one line per fault and returns the number of faults. Checks first what the start-up chain
// reads (StartUpCheck.h): content without it cannot run, and has no levels to check.
int RunLevelCheck(const std::filesystem::path& contentDir, std::ostream& out);

}  // namespace App
