#pragma once
// The settings file's text: one compact JSON object, {"Muted":false}.

#include "Services/Settings/GameSettings.h"

#include <optional>
#include <string>
#include <string_view>

namespace Services::Settings {

class SettingsJson {
public:
    static std::string Write(const GameSettings& settings);
    // Keys that are missing keep their defaults; unknown keys are ignored (a newer game may have
    // written them). Text that is not a JSON object of settings gives nothing and a reason.
    static std::optional<GameSettings> Read(std::string_view text, std::string& whyNot);
};

}  // namespace Services::Settings
