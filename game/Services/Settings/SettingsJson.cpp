/*
 * Converts the settings to JSON text and back. Reading goes in stages, first the syntax, then the
 * outer shape, then the value, and fills a settings object that starts with its defaults, so a
 * failure at any stage yields a reason and no half-filled settings.
 */
#include "Services/Settings/SettingsJson.h"

#include <nlohmann/json.hpp>

namespace Services::Settings {

std::string SettingsJson::Write(const GameSettings& settings) {
    nlohmann::ordered_json j;
    j["Muted"] = settings.Muted;
    return j.dump();
}

std::optional<GameSettings> SettingsJson::Read(std::string_view text, std::string& whyNot) {
    // With exceptions off, malformed text comes back as a discarded value, which is why that is
    // tested before the type.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        whyNot = "malformed JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        whyNot = "expected a JSON object";
        return std::nullopt;
    }
    GameSettings settings;
    if (const auto it = j.find("Muted"); it != j.end()) {
        // {"Muted":1} is refused here; get<bool>() below would throw on a number instead of
        // converting it.
        if (!it->is_boolean()) {
            whyNot = "/Muted: expected true or false";
            return std::nullopt;
        }
        settings.Muted = it->get<bool>();
    }
    return settings;
}

}  // namespace Services::Settings
