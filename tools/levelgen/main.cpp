// unroll_levelgen [--table tools/levelgen/levels.txt] [--content content]
// Regenerates the level templates, the roll controllers and their catalog entries.

#include "tools/levelgen/LevelAnalysis.h"
#include "tools/levelgen/LevelRules.h"
#include "tools/levelgen/LevelTable.h"
#include "tools/levelgen/LevelWriter.h"
#include "tools/levelgen/MetricsTable.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

// Runs the whole generation as one straight sequence: the level table is read, each level is
// analysed into metrics, the difficulty curve is checked, and then the content is generated and
// written. The check comes before WriteContent, so a level set it throws on ends the run before
// that call. The exit code is 0 on success, 1 when a std::exception is caught and 2 for a bad
// command line.
int main(int argc, char** argv) {
    std::filesystem::path table =
        std::filesystem::path(UNROLL_SOURCE_DIR) / "tools" / "levelgen" / "levels.txt";
    std::filesystem::path content = std::filesystem::path(UNROLL_SOURCE_DIR) / "content";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option without a value fails the i + 1 test and ends in the usage message. When an
        // option is repeated, the last value wins.
        if ((arg == "--table" || arg == "--content") && i + 1 < argc) {
            (arg == "--table" ? table : content) = argv[++i];
        } else {
            std::cerr << "usage: unroll_levelgen [--table <levels.txt>] [--content <content dir>]\n";
            return 2;
        }
    }
    try {
        const auto levels = Tools::LevelGen::ReadLevelTable(table);
        std::vector<Tools::LevelGen::LevelMetrics> metrics;
        for (const auto& level : levels) {
            metrics.push_back(Tools::LevelGen::AnalyseLevel(level));
        }
        Tools::LevelGen::CheckDifficultyCurve(levels, metrics, table.string());
        const auto generated = Tools::LevelGen::Generate(levels);
        Tools::LevelGen::WriteContent(generated, content);
        std::cout << "wrote " << levels.size() << " levels and " << generated.Files.size() - levels.size()
                  << " roll controllers to " << content.string() << "\n\n"
                  << Tools::LevelGen::MetricsTable(metrics);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
