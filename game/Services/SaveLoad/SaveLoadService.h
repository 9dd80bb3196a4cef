#pragma once
// Reads and writes the save file, Data/SaveData.json under the persistent data path.
//
// Nothing the player has is lost: a file at the save path that is not readable progress (broken
// text, a folder, a pipe, a file far too large, one that cannot be opened) is moved aside, never
// written over, and the game starts with new progress. Where that cannot be done, or the folder
// cannot be used at all (it cannot be made, it is read-only, another copy of the game holds it),
// the run plays without saving and says so once.

#include "Services/PersistentProgress/IPersistentProgressService.h"
#include "Services/SaveLoad/ISaveLoadService.h"
#include "Services/SaveLoad/ISaveStatus.h"
#include "Services/SaveLoad/SaveFolder.h"
#include "engine/di/Container.h"

#include <filesystem>
#include <string>

namespace Engine {
class Application;
}

namespace Services::SaveLoad {

class SaveLoadService final : public ISaveLoadService, public ISaveStatus {
public:
    using Inject =
        Engine::DI::Constructor<PersistentProgress::IPersistentProgressService&, Engine::Application&>;
    // Creates the save directory if it does not exist yet, and takes it for this run.
    SaveLoadService(PersistentProgress::IPersistentProgressService& progressService,
                    Engine::Application& application);

    // Both throw when the disk refuses a save (after reporting it); when this run does not save
    // they do nothing.
    void SaveProgress(const std::vector<PersistentProgress::ISavedProgress*>& progressWriters) override;
    void SaveProgress() override;
    // The progress in the save file; nothing when there is none, it is empty or it is not
    // readable progress (then kept aside, see above).
    std::shared_ptr<Data::DataGame> LoadProgress() override;

    bool IsSaving() const override { return _whyNotSaving.empty(); }
    const std::string& WhyNotSaving() const override { return _whyNotSaving; }

    const std::string& PathJson() const { return _pathJson; }

private:
    void SaveJson();
    std::shared_ptr<Data::DataGame> LoadJson();
    std::shared_ptr<Data::DataGame> LoadFromFile();
    // An unreadable save: moved aside, or, failing that, saving stops for the run.
    void KeepUnreadable(const std::string& why);
    // Saving stops for this run: one warning, and the application hears of it.
    void StopSaving(const std::string& why);

    Engine::Application& _application;
    SaveFolder _folder;
    const std::string _pathJson;
    PersistentProgress::IPersistentProgressService& _progressService;
    bool _savingOff = false;
    std::string _whyNotSaving;
};

}  // namespace Services::SaveLoad
