#pragma once
// A checked view of one JSON object of a content file: it refuses keys it does not know (a typo in
// content must not pass silently) and wrong value kinds, naming the file and the JSON pointer.

#include "engine/core/ContentError.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine::Internal {

class JsonObject {
public:
    JsonObject(const nlohmann::json& json, const std::string& file, std::string pointer,
               std::initializer_list<std::string_view> knownKeys);

    const std::string& Pointer() const { return _pointer; }
    std::string PointerOf(std::string_view key) const {
        return _pointer + "/" + ContentError::PointerToken(key);
    }
    bool Has(std::string_view key) const { return _json->contains(key); }

    float Number(std::string_view key) const;
    float Number(std::string_view key, float fallback) const;
    bool Bool(std::string_view key, bool fallback) const;
    std::string String(std::string_view key) const;
    std::string String(std::string_view key, std::string fallback) const;
    // The array at key; an empty array when the key is absent and not required.
    const nlohmann::json& Array(std::string_view key, bool required) const;

    [[noreturn]] void Fail(std::string_view key, const std::string& message) const;

private:
    const nlohmann::json& Required(std::string_view key) const;

    const nlohmann::json* _json;
    const std::string* _file;
    std::string _pointer;
};

}  // namespace Engine::Internal
