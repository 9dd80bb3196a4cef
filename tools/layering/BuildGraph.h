#pragma once
// BuildGraph: the project's build targets as CMake declared them, read from the description the
// configure step writes (build/layering/targets.txt): for each target its kind, its directory, its
// sources and the libraries it links; the include roots; and which library owns which external
// headers. The layering check works from this and nothing else, so a new module, tool or test
// joins the rules by being a CMake target with its dependencies declared.
//
// The description, one item a line, lists separated by ';':
//   target <name>            starts a target; the lines after it describe it
//   type <CMake type>        STATIC_LIBRARY, EXECUTABLE, ...
//   role <role>              library, program, test or bench
//   dir <absolute path>      its source directory
//   sources <paths>          its source files, absolute
//   links <targets>          LINK_LIBRARIES: what it declares it uses
//   interface <targets>      INTERFACE_LINK_LIBRARIES: what its users get with it
//   include-root <path>      a directory quoted includes are looked up in
//   external <prefix> <target>  headers whose path starts with prefix belong to target

#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tools::Layering {

enum class TargetRole { Library, Program, Test, Bench };

struct BuildTarget {
    std::string Name;
    std::string Type;
    TargetRole Role = TargetRole::Library;
    std::filesystem::path Dir;
    std::vector<std::filesystem::path> Sources;
    std::vector<std::string> Links;
    std::vector<std::string> InterfaceLinks;

    bool IsLibrary() const { return Role == TargetRole::Library; }
};

struct ExternalHeaders {
    std::string Prefix;  // "epoxy/", "SDL"
    std::string Target;  // "PkgConfig::EPOXY"
};

class DescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BuildGraph {
public:
    // Throws DescriptionError naming the line that cannot be read.
    static BuildGraph Read(std::istream& in, const std::string& name);
    static BuildGraph ReadFile(const std::filesystem::path& file);

    std::vector<BuildTarget> Targets;
    std::vector<std::filesystem::path> IncludeRoots;
    std::vector<ExternalHeaders> External;

    const BuildTarget* Find(const std::string& name) const;
    // What a target may include from: for a library, what it links itself (a module declares
    // every module it uses); for a program, test or benchmark, everything its links bring along.
    std::vector<std::string> Visible(const BuildTarget& target) const;
};

}  // namespace Tools::Layering
