/*
 * Checks one JSON object on construction, then hands out its fields by key and converts them to
 * plain types. The typed getters fetch through Required and report through Fail, so a missing or
 * wrong field ends in a ContentError carrying its position.
 */
#include "engine/animation/internal/JsonObject.h"

#include "engine/core/ContentError.h"

#include <cmath>

namespace Engine::Internal {

// Keeps the addresses of json and file, so both must outlive this view. The body uses _pointer
// because the parameter has already been moved from.
JsonObject::JsonObject(const nlohmann::json& json, const std::string& file, std::string pointer,
                       std::initializer_list<std::string_view> knownKeys)
    : _json(&json), _file(&file), _pointer(std::move(pointer)) {
    if (!json.is_object()) {
        throw ContentError(file, _pointer, "expected an object");
    }
    for (const auto& [key, value] : json.items()) {
        bool known = false;
        for (std::string_view k : knownKeys) {
            known = known || k == key;
        }
        if (!known) {
            std::string list;
            for (std::string_view k : knownKeys) {
                list += list.empty() ? "" : ", ";
                list += k;
            }
            throw ContentError(file, PointerOf(key),
                               "unknown field '" + key + "' (expected one of: " + list + ")");
        }
    }
}

const nlohmann::json& JsonObject::Required(std::string_view key) const {
    auto it = _json->find(key);
    if (it == _json->end()) {
        // Fail does not return, so the iterator below is valid.
        Fail(key, "missing field");
    }
    return *it;
}

float JsonObject::Number(std::string_view key) const {
    const nlohmann::json& v = Required(key);
    if (!v.is_number()) {
        Fail(key, "expected a number");
    }
    const double d = v.get<double>();
    // Tested after narrowing: 1e39 is a finite double but becomes infinity as a float.
    if (!std::isfinite(static_cast<float>(d))) {
        Fail(key, "number out of range");
    }
    return static_cast<float>(d);
}

float JsonObject::Number(std::string_view key, float fallback) const {
    // The fallback covers absence only. A key that is present with null or another wrong kind
    // still fails.
    return Has(key) ? Number(key) : fallback;
}

bool JsonObject::Bool(std::string_view key, bool fallback) const {
    if (!Has(key)) {
        return fallback;
    }
    const nlohmann::json& v = Required(key);
    if (!v.is_boolean()) {
        Fail(key, "expected true or false");
    }
    return v.get<bool>();
}

std::string JsonObject::String(std::string_view key) const {
    const nlohmann::json& v = Required(key);
    if (!v.is_string()) {
        Fail(key, "expected a string");
    }
    return v.get<std::string>();
}

std::string JsonObject::String(std::string_view key, std::string fallback) const {
    return Has(key) ? String(key) : fallback;
}

const nlohmann::json& JsonObject::Array(std::string_view key, bool required) const {
    // Static because a reference is returned; a local array would be gone by the time the caller
    // iterates.
    static const nlohmann::json empty = nlohmann::json::array();
    if (!required && !Has(key)) {
        return empty;
    }
    const nlohmann::json& v = Required(key);
    if (!v.is_array()) {
        Fail(key, "expected an array");
    }
    return v;
}

void JsonObject::Fail(std::string_view key, const std::string& message) const {
    // An empty key blames the object itself instead of one of its fields.
    throw ContentError(*_file, key.empty() ? _pointer : PointerOf(key), message);
}

}  // namespace Engine::Internal
