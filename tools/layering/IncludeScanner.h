#pragma once
// IncludeScanner: the #include lines of a C++ source file, with their line numbers. A plain reading
// of the text, not a preprocessor: every include counts, whatever #if it sits under.

#include <filesystem>
#include <string>
#include <vector>

namespace Tools::Layering {

struct Include {
    int Line = 0;
    std::string Path;     // as written between the quotes or the angle brackets
    bool Angled = false;  // <...> rather than "..."
};

class IncludeScanner {
public:
    static std::vector<Include> Scan(const std::string& text);
    // Empty when the file cannot be read.
    static std::vector<Include> ScanFile(const std::filesystem::path& file);
};

}  // namespace Tools::Layering
