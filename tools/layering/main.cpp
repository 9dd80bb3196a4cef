// unroll_layering: checks every include of the project against the dependencies its build targets
// declare (see LayeringCheck.h). Exit code 0 when the layers hold, 1 with one line per fault.
//   unroll_layering --targets build/layering/targets.txt --root .

#include "tools/layering/BuildGraph.h"
#include "tools/layering/LayeringCheck.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    std::filesystem::path targets;
    std::filesystem::path root;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--targets") {
            targets = argv[i + 1];
        } else if (option == "--root") {
            root = argv[i + 1];
        }
    }
    if (targets.empty() || root.empty()) {
        std::fprintf(stderr, "usage: unroll_layering --targets FILE --root DIR\n");
        return 2;
    }
    try {
        const Tools::Layering::BuildGraph graph = Tools::Layering::BuildGraph::ReadFile(targets);
        Tools::Layering::LayeringCheck check(graph, std::filesystem::weakly_canonical(root));
        const auto violations = check.Run();
        for (const auto& v : violations) {
            std::printf("%s:%d: %s\n", v.File.string().c_str(), v.Line, v.Message.c_str());
        }
        std::printf("layering: %d files, %d includes, %zu faults\n", check.FilesChecked(),
                    check.IncludesChecked(), violations.size());
        return violations.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "unroll_layering: %s\n", e.what());
        return 2;
    }
}
