#pragma once
// Loads the three static data records, one after the other, and hands them out read-only.

#include "Services/StaticData/IStaticDataService.h"
#include "engine/assets/AssetHandle.h"
#include "engine/di/Container.h"

#include <functional>
#include <string>

namespace Engine {
class AssetSystem;
}

namespace Services::StaticData {

class StaticDataService final : public IStaticDataService {
public:
    using Inject = Engine::DI::Constructor<Engine::AssetSystem&>;
    explicit StaticDataService(Engine::AssetSystem& assets);

    // Also refuses level data that would make the random level draw spin for ever (a ContentError
    // naming the file, the value and what is wrong).
    Engine::Task<void> LoadAsync() override;
    std::shared_ptr<const ::StaticData::Infrastructure::StaticDataScenes> Scenes() const override {
        return _scenes;
    }
    std::shared_ptr<const ::StaticData::Infrastructure::StaticDataLevels> DataLevels() const override {
        return _levels;
    }
    std::shared_ptr<const ::StaticData::ToiletRoll::StaticDataToiletRollAnimationSettings>
    DataToiletRollAnimationSettings() const override {
        return _rollSettings;
    }

    static constexpr const char* StaticDataScenes = "Scenes";
    static constexpr const char* StaticDataLevels = "DataLevels";
    static constexpr const char* StaticDataToiletRollAnimationSettings = "Toilet roll Animation settings";

    // Registers the three record classes with the asset system, under their class names.
    static void RegisterRecords(Engine::AssetSystem& assets);

private:
    template <class T>
    Engine::Task<std::shared_ptr<const T>> LoadAssetAsync(
        const std::string& address, std::function<void(const Engine::AssetHandle<T>&)> onCompleted);
    void CheckLevels() const;

    Engine::AssetSystem& _assets;
    std::shared_ptr<const ::StaticData::Infrastructure::StaticDataScenes> _scenes;
    std::shared_ptr<const ::StaticData::Infrastructure::StaticDataLevels> _levels;
    std::shared_ptr<const ::StaticData::ToiletRoll::StaticDataToiletRollAnimationSettings> _rollSettings;
};

}  // namespace Services::StaticData
