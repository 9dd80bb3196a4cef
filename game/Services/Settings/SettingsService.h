#pragma once
// The player's settings file, Data/Settings.json beside the save (never inside it). Read once at
// start-up and applied to the world's audio; written, in one atomic step, whenever the player
// flips the mute switch (the play screen's button or the M key).
//
// Nothing here stops the game: the file is read as carefully as the save (only a regular file of a
// sane size); one that is not readable settings is moved aside as Settings.json.corrupt (or
// .corrupt.2 ... beside earlier kept copies) and the game starts with new settings. The settings
// follow the save's verdict on the data directory: while this run does not save (the folder
// cannot be used, or another copy of the game holds it) the switch works for this run only and
// nothing is written or moved.
//
// A mute set before the game starts (--mute) holds for the run and does not change the file.

#include "Services/Settings/GameSettings.h"
#include "engine/di/Container.h"

#include <filesystem>

namespace Engine {
class AudioSystem;
class World;
}  // namespace Engine

namespace Services::SaveLoad {
class ISaveStatus;
}

namespace Services::Settings {

class SettingsService final {
public:
    using Inject = Engine::DI::Constructor<Engine::World&, SaveLoad::ISaveStatus&>;
    SettingsService(Engine::World& world, SaveLoad::ISaveStatus& saveStatus);
    ~SettingsService();
    SettingsService(const SettingsService&) = delete;
    SettingsService& operator=(const SettingsService&) = delete;

    // What the file says (or will say after the next save).
    const GameSettings& Current() const { return _settings; }
    const std::filesystem::path& Path() const { return _path; }

private:
    void Load();
    void Save();
    void OnMutedChanged(bool muted);

    std::filesystem::path _path;
    SaveLoad::ISaveStatus& _saveStatus;
    GameSettings _settings;
    Engine::AudioSystem* _audio = nullptr;
};

}  // namespace Services::Settings
