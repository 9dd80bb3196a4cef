#pragma once
// ContentError: a fault in authored content. Its message names the file and the JSON path of the
// fault, for example
//   Levels/Level 3.prefab: /objects/4/components/1/_startFrame: expected an integer

#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

class ContentError : public std::runtime_error {
public:
    // file: relative to the content directory; jsonPath: a JSON pointer ("" for the whole file).
    ContentError(std::string file, std::string jsonPath, const std::string& message)
        : std::runtime_error(Format(file, jsonPath, message)),
          _file(std::move(file)),
          _jsonPath(std::move(jsonPath)),
          _detail(message) {}

    const std::string& File() const { return _file; }
    const std::string& JsonPath() const { return _jsonPath; }
    const std::string& Detail() const { return _detail; }

    // key as one token of a JSON pointer: "~" and "/" escaped (RFC 6901).
    static std::string PointerToken(std::string_view key) {
        std::string out;
        out.reserve(key.size());
        for (const char c : key) {
            if (c == '~') {
                out += "~0";
            } else if (c == '/') {
                out += "~1";
            } else {
                out += c;
            }
        }
        return out;
    }

    static std::string Format(const std::string& file, const std::string& jsonPath,
                              const std::string& message) {
        return jsonPath.empty() ? file + ": " + message : file + ": " + jsonPath + ": " + message;
    }

private:
    std::string _file;
    std::string _jsonPath;
    std::string _detail;
};

}  // namespace Engine
