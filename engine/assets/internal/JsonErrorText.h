#pragma once
// The part of a JSON parser's message an author needs: "parse error at line 5, column 3: ...",
// without the library's "[json.exception.parse_error.101]" tag.

#include <nlohmann/json.hpp>

#include <string>

namespace Engine::Internal {

inline std::string JsonErrorText(const nlohmann::json::exception& e) {
    std::string text = e.what();
    if (text.rfind("[json.exception.", 0) == 0) {
        if (const std::size_t end = text.find("] "); end != std::string::npos) {
            text.erase(0, end + 2);
        }
    }
    return text;
}

}  // namespace Engine::Internal
