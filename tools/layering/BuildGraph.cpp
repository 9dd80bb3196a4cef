/*
 * Turns the line-based target description into a BuildGraph and works out which target names a
 * target may include from. Read makes one forward pass: a "target" line appends an entry and the
 * property lines after it fill the last entry, so their order matters, while include roots and
 * external prefixes may stand anywhere. Input it cannot accept ends the read with a
 * DescriptionError that carries name:line. Visible later turns the raw link lists into names,
 * looking each one up by name in the finished list.
 */
#include "tools/layering/BuildGraph.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Tools::Layering {

namespace {

// Empty items are dropped, so "a;;b;" gives a and b, and an empty value gives an empty list.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, ';')) {
        if (!item.empty()) {
            out.push_back(item);
        }
    }
    return out;
}

// A link entry as a target name; generator expressions other than LINK_ONLY name no target we
// can check, and LINK_ONLY entries are linked but not usable from the sources.
std::string LinkName(const std::string& entry) {
    // The marker counts anywhere in the entry, not just at its start. The empty result means "no
    // target", so callers must test for it before using the name.
    return entry.find("$<") == std::string::npos ? entry : std::string();
}

TargetRole RoleOf(const std::string& text, const std::string& where) {
    if (text == "library") {
        return TargetRole::Library;
    }
    if (text == "program") {
        return TargetRole::Program;
    }
    if (text == "test") {
        return TargetRole::Test;
    }
    if (text == "bench") {
        return TargetRole::Bench;
    }
    throw DescriptionError(where + ": unknown role '" + text + "'");
}

}  // namespace

BuildGraph BuildGraph::Read(std::istream& in, const std::string& name) {
    BuildGraph graph;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = name + ":" + std::to_string(number);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // Only the first space separates, so "dir /my code" keeps "/my code" whole as the value.
        // Without a space, substr(0, npos) makes the whole line the key.
        const std::size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
        if (key == "target") {
            graph.Targets.push_back({});
            graph.Targets.back().Name = value;
            continue;
        }
        if (key == "include-root") {
            graph.IncludeRoots.emplace_back(value);
            continue;
        }
        if (key == "external") {
            const std::size_t split = value.find(' ');
            if (split == std::string::npos) {
                throw DescriptionError(where + ": 'external' needs a header prefix and a target");
            }
            graph.External.push_back({value.substr(0, split), value.substr(split + 1)});
            continue;
        }
        // This must come before Targets.back(), which is undefined on an empty vector. The three
        // kinds handled above need no current target.
        if (graph.Targets.empty()) {
            throw DescriptionError(where + ": '" + key + "' before any 'target' line");
        }
        BuildTarget& target = graph.Targets.back();
        if (key == "type") {
            target.Type = value;
        } else if (key == "role") {
            target.Role = RoleOf(value, where);
        } else if (key == "dir") {
            target.Dir = value;
        } else if (key == "sources") {
            // Repeated "sources" lines add up, whereas a repeated "links" or "interface" line
            // replaces the earlier list.
            for (const std::string& source : SplitList(value)) {
                target.Sources.emplace_back(source);
            }
        } else if (key == "links") {
            target.Links = SplitList(value);
        } else if (key == "interface") {
            target.InterfaceLinks = SplitList(value);
        } else {
            throw DescriptionError(where + ": unknown line kind '" + key + "'");
        }
    }
    return graph;
}

BuildGraph BuildGraph::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw DescriptionError(file.string() + ": cannot be read (configure the build first)");
    }
    return Read(in, file.string());
}

const BuildTarget* BuildGraph::Find(const std::string& name) const {
    // The first of several equal names wins. The result points into Targets, so it is valid only
    // until that vector changes.
    auto it =
        std::find_if(Targets.begin(), Targets.end(), [&](const BuildTarget& t) { return t.Name == name; });
    return it == Targets.end() ? nullptr : &*it;
}

std::vector<std::string> BuildGraph::Visible(const BuildTarget& target) const {
    std::vector<std::string> out;
    for (const std::string& entry : target.Links) {
        if (std::string link = LinkName(entry); !link.empty()) {
            out.push_back(std::move(link));
        }
    }
    if (target.IsLibrary()) {
        return out;
    }
    // The list grows while it is walked, which makes the result transitive: if the target links A,
    // A's interface has B and B's has C, out becomes A, B, C. The index stays valid when push_back
    // reallocates, where an iterator would not. The duplicate test also ends the walk when
    // interfaces form a cycle. A name Find does not know stays in the list but brings nothing with
    // it.
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (const BuildTarget* dep = Find(out[i])) {
            for (const std::string& entry : dep->InterfaceLinks) {
                std::string link = LinkName(entry);
                if (!link.empty() && std::find(out.begin(), out.end(), link) == out.end()) {
                    out.push_back(std::move(link));
                }
            }
        }
    }
    return out;
}

}  // namespace Tools::Layering
