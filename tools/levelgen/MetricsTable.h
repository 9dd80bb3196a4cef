#pragma once
// The difficulty of the levels as a Markdown table: what the generator prints and docs/levels.md
// carries.

#include "tools/levelgen/LevelMetrics.h"

#include <string>
#include <vector>

namespace Tools::LevelGen {

std::string MetricsTable(const std::vector<LevelMetrics>& metrics);

}  // namespace Tools::LevelGen
