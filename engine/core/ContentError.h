#pragma once
// ContentError: a fault in authored content. Its message names the file and the JSON path of the
// fault, for example
//   Levels/Level 3.prefab: /objects/4/components/1/_startFrame: expected an integer

#include <stdexcept>
#include <string>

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

    static std::string Format(const std::string& file, const std::string& jsonPath, const std::string& message) {
        return jsonPath.empty() ? file + ": " + message : file + ": " + jsonPath + ": " + message;
    }

private:
    std::string _file;
    std::string _jsonPath;
    std::string _detail;
};

}  // namespace Engine
