#pragma once
// Reads and writes the save file, Data/SaveData.json under the persistent data path.

#include "Services/PersistentProgress/IPersistentProgressService.h"
#include "Services/SaveLoad/ISaveLoadService.h"
#include "engine/di/Container.h"

#include <filesystem>
#include <string>

namespace Engine {
class Application;
}

namespace Services::SaveLoad {

class SaveLoadService final : public ISaveLoadService {
public:
    using Inject =
        Engine::DI::Constructor<PersistentProgress::IPersistentProgressService&, Engine::Application&>;
    // Creates the save directory if it does not exist yet.
    SaveLoadService(PersistentProgress::IPersistentProgressService& progressService,
                    Engine::Application& application);

    void SaveProgress(const std::vector<PersistentProgress::ISavedProgress*>& progressWriters) override;
    void SaveProgress() override;
    // A file that exists but holds no readable progress never stops the game: it is kept beside
    // the save as SaveData.json.corrupt, a warning is logged, and nothing is returned, so the game
    // starts with new progress.
    std::shared_ptr<Data::DataGame> LoadProgress() override;

    const std::string& PathJson() const { return _pathJson; }
    static std::string CorruptPathFor(const std::string& pathJson) { return pathJson + ".corrupt"; }

private:
    void SaveJson();
    std::shared_ptr<Data::DataGame> LoadJson();
    std::shared_ptr<Data::DataGame> LoadFromFile();

    const std::string _pathJson;
    PersistentProgress::IPersistentProgressService& _progressService;
};

}  // namespace Services::SaveLoad
