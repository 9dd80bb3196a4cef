/*
 * Checks each include of the project's source files against the targets' declared dependencies.
 * Run takes the list from Files, finds each file's targets with OwnersOf and passes every scanned
 * include to CheckInclude once per owner, collecting the violations in one list. CheckInclude
 * resolves the include to a file on disk and asks OwnersOf about that file too, so both ends are
 * assigned by the same rule. Paths are compared by their text, so the root and the paths in the
 * graph must be spelled in the same way.
 */
#include "tools/layering/LayeringCheck.h"

#include "tools/layering/IncludeScanner.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace Tools::Layering {

namespace {

bool IsSourceFile(const std::filesystem::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

bool IsHeader(const std::filesystem::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".hpp";
}

bool IsInternal(const std::filesystem::path& path) {
    // Only directory names are compared, and as whole components: engine/internal/a.h matches,
    // while engine/internals/a.h and a file called internal do not.
    for (const auto& part : path.parent_path()) {
        if (part == "internal") {
            return true;
        }
    }
    return false;
}

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::string Names(const std::vector<const BuildTarget*>& targets) {
    std::string out;
    for (const BuildTarget* t : targets) {
        out += (out.empty() ? "" : " / ") + t->Name;
    }
    return out;
}

}  // namespace

// The graph is held by reference and owners are pointers into its Targets, so it must outlive this
// object and stay unchanged during a run.
LayeringCheck::LayeringCheck(const BuildGraph& graph, std::filesystem::path root)
    : _graph(graph), _root(std::move(root)) {}

std::string LayeringCheck::Relative(const std::filesystem::path& path) const {
    return path.lexically_relative(_root).generic_string();
}

std::vector<const BuildTarget*> LayeringCheck::OwnersOf(const std::filesystem::path& file) const {
    // The nearest directory above the file that holds targets (targets without sources, such as
    // the wrappers of external libraries, hold no files).
    std::vector<const BuildTarget*> here;
    // The climb ends at the first directory with a match, so a nested target takes its files away
    // from the one around it.
    for (std::filesystem::path dir = file.parent_path(); here.empty(); dir = dir.parent_path()) {
        for (const BuildTarget& t : _graph.Targets) {
            if (!t.Sources.empty() && t.Dir == dir) {
                here.push_back(&t);
            }
        }
        // Tested after the directory has been searched, so targets placed in the root itself are
        // still found. The other two conditions end the climb for files outside the root, since
        // the parent of "/" is "/" again.
        if (dir == _root || !dir.has_relative_path() || dir == dir.parent_path()) {
            break;
        }
    }
    // A lone target owns whatever lies under its directory, listed or not.
    if (here.size() <= 1) {
        return here;
    }
    std::vector<const BuildTarget*> listing;
    std::vector<const BuildTarget*> libraries;
    for (const BuildTarget* t : here) {
        if (std::find(t->Sources.begin(), t->Sources.end(), file) != t->Sources.end()) {
            listing.push_back(t);
        }
        if (t->IsLibrary()) {
            libraries.push_back(t);
        }
    }
    if (!listing.empty()) {
        return listing;
    }
    // With a library L and a test T in one directory, a source listed by T alone goes to T, and an
    // unlisted header goes to L. If no library is there, all the targets share the file.
    return libraries.empty() ? here : libraries;
}

std::vector<std::filesystem::path> LayeringCheck::Files() const {
    // The set gives the path order and removes duplicates: a listed source is usually met again by
    // the directory walk, and nested target directories are walked more than once.
    std::set<std::filesystem::path> files;
    for (const BuildTarget& t : _graph.Targets) {
        if (t.Sources.empty()) {
            continue;
        }
        for (const std::filesystem::path& source : t.Sources) {
            if (IsSourceFile(source)) {
                files.insert(source);
            }
        }
        // A directory that cannot be opened sets ec instead of throwing. The walk is then skipped
        // and the target's listed sources still count.
        std::error_code ec;
        for (std::filesystem::recursive_directory_iterator it(t.Dir, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->is_regular_file() && IsSourceFile(it->path())) {
                files.insert(it->path());
            }
        }
    }
    return {files.begin(), files.end()};
}

std::filesystem::path LayeringCheck::Resolve(const std::filesystem::path& from,
                                             const std::string& include) const {
    std::error_code ec;
    // The neighbouring file is tried first, for angled includes as well. Normalizing matters to
    // OwnersOf: /p/a/../b/x.h becomes /p/b/x.h, whose parent can equal a target's directory, while
    // the raw spelling would match none.
    if (const auto beside = (from.parent_path() / include).lexically_normal();
        std::filesystem::is_regular_file(beside, ec)) {
        return beside;
    }
    // The roots are tried in the order of the description, and the first one that has the file
    // wins.
    for (const std::filesystem::path& root : _graph.IncludeRoots) {
        if (const auto found = (root / include).lexically_normal();
            std::filesystem::is_regular_file(found, ec)) {
            return found;
        }
    }
    return {};
}

bool LayeringCheck::Mirrors(const BuildTarget& test, const BuildTarget& target) const {
    // With root /p, a test in /p/tests/engine/render gives engine/render, the same as a target in
    // /p/engine/render. A test outside tests/ gives a path that starts with ".." and mirrors
    // nothing. The emptiness test must come first, because an empty path has no first component to
    // read.
    const std::filesystem::path testDir = test.Dir.lexically_relative(_root / "tests");
    return !testDir.empty() && *testDir.begin() != ".." && testDir == target.Dir.lexically_relative(_root);
}

void LayeringCheck::CheckInclude(const std::filesystem::path& file, const BuildTarget& target, int line,
                                 const std::string& include, bool angled, std::vector<Violation>& out) const {
    const std::vector<std::string> visible = _graph.Visible(target);
    const std::filesystem::path header = Resolve(file, include);
    if (header.empty()) {
        // A quoted include that resolves to no file is passed over; the external prefixes apply to
        // angled ones alone.
        if (!angled) {
            return;
        }
        for (const ExternalHeaders& external : _graph.External) {
            // rfind with position 0 is a starts-with test, so the prefix "SDL" covers
            // "SDL2/SDL.h". Each matching prefix is judged separately, so one include can give
            // several violations.
            if (include.rfind(external.Prefix, 0) == 0 && !Contains(visible, external.Target)) {
                out.push_back({file, line,
                               "includes <" + include + "> of " + external.Target + ", which " + target.Name +
                                   " does not link; reach it through the module that wraps it, or declare " +
                                   external.Target + " in " + target.Name + "'s dependencies"});
            }
        }
        return;
    }
    const std::vector<const BuildTarget*> owners = OwnersOf(header);
    // The header exists but lies under no target's directory, so no dependency could be declared
    // for it.
    if (owners.empty()) {
        return;
    }
    // Compared by address, which works because target and the owners are all elements of
    // _graph.Targets. Being one of several owners is enough.
    const bool own = std::find(owners.begin(), owners.end(), &target) != owners.end();
    if (own) {
        // Sources and internal headers of the target may use its internal headers freely, and so
        // may headers of programs, tests and benchmarks. Only a library's public header is held to
        // this.
        if (IsInternal(header) && IsHeader(file) && !IsInternal(file) && target.IsLibrary()) {
            out.push_back({file, line,
                           "the public header includes " + Relative(header) + ", an internal header of " +
                               target.Name +
                               ": what users of a module compile must not depend on its insides (declare "
                               "what it needs here, or move it out of internal/)"});
        }
        return;
    }
    if (IsInternal(header)) {
        // Mirroring lifts only the ban on internal headers: such a test goes on to the check below
        // and must still link the target.
        const bool mirroringTest = target.Role == TargetRole::Test &&
                                   std::any_of(owners.begin(), owners.end(),
                                               [&](const BuildTarget* o) { return Mirrors(target, *o); });
        if (!mirroringTest) {
            out.push_back({file, line,
                           "includes " + Relative(header) + ", an internal header of " + Names(owners) +
                               "; use its public headers"});
            // Leaving here keeps a forbidden internal include to one violation, without a second
            // one about the missing dependency.
            return;
        }
    }
    // Where several targets own the header, seeing one of them suffices.
    const bool declared = std::any_of(owners.begin(), owners.end(),
                                      [&](const BuildTarget* o) { return Contains(visible, o->Name); });
    if (!declared) {
        out.push_back({file, line,
                       "includes " + Relative(header) + " of " + Names(owners) + ", which " + target.Name +
                           " does not " + (target.IsLibrary() ? "declare" : "link") +
                           " as a dependency; add it to " + target.Name +
                           "'s dependencies if the layers allow it, or keep the code on its own side"});
    }
}

std::vector<Violation> LayeringCheck::Run() {
    std::vector<Violation> out;
    // Reset so that the counts describe the latest run, not a sum over runs.
    _files = 0;
    _includes = 0;
    for (const std::filesystem::path& file : Files()) {
        const std::vector<const BuildTarget*> owners = OwnersOf(file);
        // A listed source may lie outside every target's directory; it is then neither counted nor
        // checked.
        if (owners.empty()) {
            continue;
        }
        ++_files;
        for (const Include& include : IncludeScanner::ScanFile(file)) {
            // Counted once per include, however many owners it is checked for. Two owners can
            // still give two violations for the same line.
            ++_includes;
            // A file several targets compile must hold for each of them.
            for (const BuildTarget* owner : owners) {
                CheckInclude(file, *owner, include.Line, include.Path, include.Angled, out);
            }
        }
    }
    return out;
}

}  // namespace Tools::Layering
