/*
 * Formats level metrics as one Markdown string: a fixed header, then a row per level in the order
 * given, with the roll order and the pairs as space-separated lists in the last two cells.
 */
#include "tools/levelgen/MetricsTable.h"

namespace Tools::LevelGen {

namespace {

// Words of a list, one space apart.
void Append(std::string& out, const std::string& word) {
    // Only a word that follows another gets a space, so 3, 1, 2 gives "3 1 2".
    if (!out.empty()) {
        out += ' ';
    }
    out += word;
}

// "2/1": roll 2 lies on roll 1; "3>1": roll 3 blocks roll 1 from beside or across its path;
// "4~1": roll 4 blocks roll 1 only on its way.
std::string Pairs(const LevelMetrics& m) {
    std::string out;
    for (const Dependency& d : m.Dependencies) {
        Append(out, std::to_string(d.Before) + (d.Stack ? "/" : ">") + std::to_string(d.After));
    }
    // Timing pairs come after all dependencies; with neither, the cell stays empty.
    for (const TimingDependency& t : m.Timing) {
        Append(out, std::to_string(t.Moving) + "~" + std::to_string(t.Blocked));
    }
    return out;
}

}  // namespace

std::string MetricsTable(const std::vector<LevelMetrics>& metrics) {
    std::string out =
        "| level | title | rolls | dependencies | chain | traps | gates | timing | decoys | order | pairs |\n"
        "|---:|---|---:|---:|---:|---:|---:|---:|---:|---|---|\n";
    for (const LevelMetrics& m : metrics) {
        std::string order;
        for (int r : m.Order) {
            Append(order, std::to_string(r));
        }
        // Cells must keep the header's column sequence; dependencies and timing are counts here,
        // spelled out in the last cell.
        out += "| " + std::to_string(m.Number) + " | " + m.Title + " | " + std::to_string(m.Rolls) + " | " +
               std::to_string(m.Dependencies.size()) + " | " + std::to_string(m.ChainDepth) + " | " +
               std::to_string(m.Traps.size()) + " | " + std::to_string(m.Gates) + " | " +
               std::to_string(m.Timing.size()) + " | " + std::to_string(m.Decoys.size()) + " | " + order +
               " | " + Pairs(m) + " |\n";
    }
    return out;
}

}  // namespace Tools::LevelGen
