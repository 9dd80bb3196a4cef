/*
 * Picks include directives out of source text line by line, carrying just one piece of state from
 * line to line: whether a block comment is still open. ScanFile loads the whole file and hands the
 * text to Scan, which does the matching.
 */
#include "tools/layering/IncludeScanner.h"

#include <fstream>
#include <sstream>

namespace Tools::Layering {

std::vector<Include> IncludeScanner::Scan(const std::string& text) {
    std::vector<Include> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool inComment = false;
    while (std::getline(in, line)) {
        ++number;
        std::size_t i = 0;
        if (inComment) {
            const std::size_t end = line.find("*/");
            if (end == std::string::npos) {
                continue;
            }
            inComment = false;
            i = end + 2;
        }
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        if (line.compare(i, 2, "/*") == 0 && line.find("*/", i + 2) == std::string::npos) {
            inComment = true;
            continue;
        }
        if (i >= line.size() || line[i] != '#') {
            continue;
        }
        ++i;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        if (line.compare(i, 7, "include") != 0) {
            continue;
        }
        i += 7;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        // Demanding a delimiter here drops includes that name a macro, and also "include_next",
        // whose first seven letters match above.
        if (i >= line.size() || (line[i] != '"' && line[i] != '<')) {
            continue;
        }
        const bool angled = line[i] == '<';
        // The closing mark must pair with the opening one. For #include "a/b.h" i is 9 and end is
        // 15, so five characters are taken from position 10: a/b.h.
        const std::size_t end = line.find(angled ? '>' : '"', i + 1);
        if (end == std::string::npos) {
            continue;
        }
        out.push_back({number, line.substr(i + 1, end - i - 1), angled});
    }
    return out;
}

std::vector<Include> IncludeScanner::ScanFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Scan(text.str());
}

}  // namespace Tools::Layering
