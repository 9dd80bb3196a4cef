#pragma once
// LayeringCheck: the project's dependency rules, checked on every include of every source file
// that belongs to a build target.
//
// - A file may include another target's header only if its own target declares that target (a
//   library in its own links; a program, test or benchmark anywhere in what its links bring).
//   So the engine cannot include the game, the game cannot include app/, and a module that uses
//   another says so in its CMakeLists.txt.
// - Headers under a directory named internal/ are their target's alone; the tests that mirror the
//   target (tests/engine/render for engine/render) may include them too.
// - A target's public headers do not include its internal ones: what its users compile must not
//   depend on its insides.
// - Headers of an external library listed in the description (GL, SDL, Bullet) may only be
//   included by targets that link that library, so each stays behind the module that wraps it.
//
// A file belongs to the target of the nearest directory above it that holds a target; where one
// directory holds several, a listed source belongs to those listing it and a header to the
// libraries among them.

#include "tools/layering/BuildGraph.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Tools::Layering {

struct Violation {
    std::filesystem::path File;
    int Line = 0;
    std::string Message;
};

class LayeringCheck {
public:
    // root: the source tree (the paths in the description lie under it).
    LayeringCheck(const BuildGraph& graph, std::filesystem::path root);

    std::vector<Violation> Run();
    // Every file that belongs to a target, in path order.
    std::vector<std::filesystem::path> Files() const;

    int FilesChecked() const { return _files; }
    int IncludesChecked() const { return _includes; }

private:
    std::vector<const BuildTarget*> OwnersOf(const std::filesystem::path& file) const;
    std::filesystem::path Resolve(const std::filesystem::path& from, const std::string& include) const;
    void CheckInclude(const std::filesystem::path& file, const BuildTarget& target, int line,
                      const std::string& include, bool angled, std::vector<Violation>& out) const;
    bool Mirrors(const BuildTarget& test, const BuildTarget& target) const;
    std::string Relative(const std::filesystem::path& path) const;

    const BuildGraph& _graph;
    std::filesystem::path _root;
    int _files = 0;
    int _includes = 0;
};

}  // namespace Tools::Layering
