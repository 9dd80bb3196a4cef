#pragma once
// The player's settings file, Data/Settings.json beside the save (never inside it). Read once at
// start-up and applied to the world's audio; written, in one atomic step, whenever the player
// flips the mute switch (the play screen's button or the M key).
//
// Nothing here stops the game: a file that is not readable settings is kept as
// Settings.json.corrupt and the game starts with new settings; a data directory that cannot be
// written leaves the switch working for this run only, with a warning.
//
// A mute set before the game starts (--mute) holds for the run and does not change the file.

#include "Services/Settings/GameSettings.h"
#include "engine/di/Container.h"

#include <filesystem>

namespace Engine {
class AudioSystem;
class World;
}  // namespace Engine

namespace Services::Settings {

class SettingsService final {
public:
    using Inject = Engine::DI::Constructor<Engine::World&>;
    explicit SettingsService(Engine::World& world);
    ~SettingsService();
    SettingsService(const SettingsService&) = delete;
    SettingsService& operator=(const SettingsService&) = delete;

    // What the file says (or will say after the next save).
    const GameSettings& Current() const { return _settings; }
    const std::filesystem::path& Path() const { return _path; }
    static std::filesystem::path CorruptPathFor(const std::filesystem::path& path);

private:
    void Load();
    void Save();
    void OnMutedChanged(bool muted);

    std::filesystem::path _path;
    GameSettings _settings;
    Engine::AudioSystem* _audio = nullptr;
};

}  // namespace Services::Settings
