/*
 * Carries the mute setting between a JSON file and the world's audio. The constructor loads the
 * file, applies it and subscribes; after that a change travels from the audio's event through
 * OnMutedChanged to Save. ISaveStatus is asked before the file is moved or written. Without an
 * audio system nothing calls Save.
 */
#include "Services/Settings/SettingsService.h"

#include "Services/SaveLoad/AtomicFile.h"
#include "Services/SaveLoad/ISaveStatus.h"
#include "Services/SaveLoad/SaveFileReader.h"
#include "Services/SaveLoad/SaveFolder.h"
#include "Services/Settings/SettingsJson.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Services::Settings {

SettingsService::SettingsService(Engine::World& world, SaveLoad::ISaveStatus& saveStatus)
    : _path(world.GetApplication().PersistentDataPath() / "Data" / "Settings.json"),
      _saveStatus(saveStatus),
      _audio(Engine::AudioSystem::Find(world)) {
    Load();
    if (_audio != nullptr) {
        // A mute already in force wins over the file and stays out of _settings: with Muted false
        // in the file and the audio muted, the sound stays off and Current() still says false.
        if (!_audio->Muted()) {
            _audio->SetMuted(_settings.Muted);
        }
        // Subscribed after SetMuted, so applying the stored value does not come back as a change
        // and rewrite the file.
        _audio->MutedChanged.Subscribe(this, &SettingsService::OnMutedChanged);
    }
}

SettingsService::~SettingsService() {
    // The event must not keep a pointer to a dead service, and the audio system has to outlive
    // this object.
    if (_audio != nullptr) {
        _audio->MutedChanged.Unsubscribe(this, &SettingsService::OnMutedChanged);
    }
}

void SettingsService::Load() {
    const SaveLoad::SaveFileContent file = SaveLoad::SaveFileReader::Read(_path);
    if (file.Is == SaveLoad::SaveFileContent::State::Missing) {
        return;
    }
    std::string whyNot = file.Why;
    if (file.Is == SaveLoad::SaveFileContent::State::Read) {
        if (std::optional<GameSettings> settings = SettingsJson::Read(file.Text, whyNot)) {
            _settings = *settings;
            return;
        }
    }
    if (!_saveStatus.IsSaving()) {
        if (file.Is == SaveLoad::SaveFileContent::State::Read) {
            Engine::Log::Warn("The settings file {} could not be read ({}); it is left as it is",
                              _path.string(), whyNot);
        } else {
            // The folder this run does not save to has been warned of once already.
            Engine::Log::Info(
                "The settings file {} could not be opened ({}); the game starts with new settings",
                _path.string(), whyNot);
        }
        return;
    }
    // Kept for whoever wants to look at it; the next flip of the switch writes a good file.
    std::string whyNotMoved;
    const auto kept = SaveLoad::SaveFolder::MoveAside(_path, whyNotMoved);
    Engine::Log::Warn(
        "The settings file {} could not be read ({}); it was kept as {} and the game starts "
        "with new settings",
        _path.string(), whyNot, kept ? kept->string() : "(it could not be moved: " + whyNotMoved + ")");
}

void SettingsService::OnMutedChanged(bool muted) {
    _settings.Muted = muted;
    Save();
}

void SettingsService::Save() {
    // Asked at each save, as the verdict can change: a failed progress save turns it off and the
    // next good one on again.
    if (!_saveStatus.IsSaving()) {
        Engine::Log::Info("The mute switch holds until the game closes: {}", _saveStatus.WhyNotSaving());
        return;
    }
    try {
        SaveLoad::AtomicFile::Write(_path, SettingsJson::Write(_settings));
    } catch (const std::exception& e) {
        // Save runs inside the audio's event, so a failed write ends here instead of reaching
        // whoever flipped the switch.
        Engine::Log::Warn("The settings could not be saved ({}); the mute switch holds until the game closes",
                          e.what());
    }
}

}  // namespace Services::Settings
