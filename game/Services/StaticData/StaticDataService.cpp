/*
 * Loads three records in a fixed order and keeps each in a shared pointer, which its completion
 * callback fills and the getters hand out. The level record is checked as soon as it is there,
 * before the roll settings are requested, so bad level data ends LoadAsync with an exception and
 * the third load does not start.
 */
#include "Services/StaticData/StaticDataService.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/ContentError.h"

namespace Services::StaticData {

namespace Records {
using Scenes = ::StaticData::Infrastructure::StaticDataScenes;
using Levels = ::StaticData::Infrastructure::StaticDataLevels;
using RollSettings = ::StaticData::ToiletRoll::StaticDataToiletRollAnimationSettings;
}  // namespace Records

StaticDataService::StaticDataService(Engine::AssetSystem& assets) : _assets(assets) {}

// These names identify record types and are not the addresses that LoadAsync uses: the roll
// settings are registered as "StaticDataToiletRollAnimationSettings" but loaded from "Toilet roll
// Animation settings".
void StaticDataService::RegisterRecords(Engine::AssetSystem& assets) {
    assets.RegisterRecord<Records::Scenes>("StaticDataScenes");
    assets.RegisterRecord<Records::Levels>("StaticDataLevels");
    assets.RegisterRecord<Records::RollSettings>("StaticDataToiletRollAnimationSettings");
}

// The address is a reference that must stay valid while the coroutine is suspended. LoadAsync
// awaits each call within the same expression, which keeps the temporary string built from the
// constant alive until the load is done.
template <class T>
Engine::Task<std::shared_ptr<const T>> StaticDataService::LoadAssetAsync(
    const std::string& address, std::function<void(const Engine::AssetHandle<T>&)> onCompleted) {
    Engine::AssetHandle<T> handle = _assets.Load<T>(address);
    if (onCompleted) {
        handle.OnCompleted(std::move(onCompleted));
    }
    co_return co_await handle;
}

Engine::Task<void> StaticDataService::LoadAsync() {
    // One after the other: each load starts only once the one before has finished. The records
    // are kept from the completion callbacks; the awaited results are not used.
    co_await LoadAssetAsync<Records::Scenes>(StaticDataScenes,
                                             [this](const auto& done) { _scenes = done.Result(); });
    co_await LoadAssetAsync<Records::Levels>(StaticDataLevels,
                                             [this](const auto& done) { _levels = done.Result(); });
    // Relies on the callback above having stored _levels by the time the await returns.
    CheckLevels();
    co_await LoadAssetAsync<Records::RollSettings>(
        StaticDataToiletRollAnimationSettings, [this](const auto& done) { _rollSettings = done.Result(); });
}

void StaticDataService::CheckLevels() const {
    // Without a record there is nothing to check, and loading goes on.
    if (!_levels) {
        return;
    }
    const Records::Levels::Fault fault = _levels->Check();
    if (fault.Message.empty()) {
        return;
    }
    // The address serves as the file name in the error when there is no catalog or it has no entry
    // for the record.
    std::string file = StaticDataLevels;
    if (const Engine::Catalog* catalog = _assets.GetCatalog()) {
        if (const Engine::CatalogEntry* entry = catalog->FindByAddress(StaticDataLevels)) {
            file = entry->File;
        }
    }
    // The fault's pointer starts inside the record's fields, so "/LevelsWithTutorial/2" becomes
    // "/fields/LevelsWithTutorial/2".
    throw Engine::ContentError(file, "/fields" + fault.Field, fault.Message);
}

}  // namespace Services::StaticData
