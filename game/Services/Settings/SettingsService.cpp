#include "Services/Settings/SettingsService.h"

#include "Services/SaveLoad/AtomicFile.h"
#include "Services/Settings/SettingsJson.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <fstream>
#include <sstream>

namespace Services::Settings {

SettingsService::SettingsService(Engine::World& world)
    : _path(world.GetApplication().PersistentDataPath() / "Data" / "Settings.json"),
      _audio(Engine::AudioSystem::Find(world)) {
    Load();
    if (_audio != nullptr) {
        if (!_audio->Muted()) {
            _audio->SetMuted(_settings.Muted);
        }
        _audio->MutedChanged.Subscribe(this, &SettingsService::OnMutedChanged);
    }
}

SettingsService::~SettingsService() {
    if (_audio != nullptr) {
        _audio->MutedChanged.Unsubscribe(this, &SettingsService::OnMutedChanged);
    }
}

std::filesystem::path SettingsService::CorruptPathFor(const std::filesystem::path& path) {
    std::filesystem::path corrupt = path;
    corrupt += ".corrupt";
    return corrupt;
}

void SettingsService::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(_path, ec)) {
        return;
    }
    std::ifstream in(_path, std::ios::binary);
    if (!in) {
        Engine::Log::Warn("The settings file {} cannot be read; the game starts with new settings",
                          _path.string());
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    in.close();
    std::string whyNot;
    if (std::optional<GameSettings> settings = SettingsJson::Read(buffer.str(), whyNot)) {
        _settings = *settings;
        return;
    }
    // Kept for whoever wants to look at it; the next flip of the switch writes a good file.
    const std::filesystem::path corrupt = CorruptPathFor(_path);
    std::filesystem::rename(_path, corrupt, ec);
    Engine::Log::Warn(
        "The settings file {} could not be read ({}); it was kept as {} and the game starts "
        "with new settings",
        _path.string(), whyNot, ec ? "(it could not be moved: " + ec.message() + ")" : corrupt.string());
}

void SettingsService::OnMutedChanged(bool muted) {
    _settings.Muted = muted;
    Save();
}

void SettingsService::Save() {
    try {
        std::error_code ec;
        std::filesystem::create_directories(_path.parent_path(), ec);
        SaveLoad::AtomicFile::Write(_path, SettingsJson::Write(_settings));
    } catch (const std::exception& e) {
        Engine::Log::Warn("The settings could not be saved ({}); the mute switch holds until the game closes",
                          e.what());
    }
}

}  // namespace Services::Settings
