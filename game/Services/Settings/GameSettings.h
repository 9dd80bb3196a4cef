#pragma once
// The player's settings, kept apart from the progress: they are about the device in the
// player's hand, not about how far they got.

namespace Services::Settings {

struct GameSettings {
    bool Muted = false;

    bool operator==(const GameSettings&) const = default;
};

}  // namespace Services::Settings
