#pragma once

#include "Data/DataGame.h"
#include "Services/PersistentProgress/ISavedProgress.h"

#include <memory>
#include <vector>

namespace Services::SaveLoad {

class ISaveLoadService {
public:
    virtual ~ISaveLoadService() = default;
    // Lets every writer put its state into the progress, in list order, then writes the file.
    virtual void SaveProgress(const std::vector<PersistentProgress::ISavedProgress*>& progressWriters) = 0;
    // Writes the progress as it stands.
    virtual void SaveProgress() = 0;
    // The progress in the save file, or nothing when there is no file or it is empty.
    virtual std::shared_ptr<Data::DataGame> LoadProgress() = 0;
};

}  // namespace Services::SaveLoad
