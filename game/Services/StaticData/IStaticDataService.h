#pragma once

#include "StaticData/Infrastructure/StaticDataLevels.h"
#include "StaticData/Infrastructure/StaticDataScenes.h"
#include "StaticData/ToiletRoll/StaticDataToiletRollAnimationSettings.h"
#include "engine/core/Task.h"

#include <memory>

namespace Services::StaticData {

class IStaticDataService {
public:
    virtual ~IStaticDataService() = default;
    // Loads the three records one after the other.
    virtual Engine::Task<void> LoadAsync() = 0;
    // Each is empty until its record has loaded.
    virtual std::shared_ptr<const ::StaticData::Infrastructure::StaticDataScenes> Scenes() const = 0;
    virtual std::shared_ptr<const ::StaticData::Infrastructure::StaticDataLevels> DataLevels() const = 0;
    virtual std::shared_ptr<const ::StaticData::ToiletRoll::StaticDataToiletRollAnimationSettings>
    DataToiletRollAnimationSettings() const = 0;
};

}  // namespace Services::StaticData
