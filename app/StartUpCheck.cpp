/*
 * Drives real asset loads through a world to find out whether the records and scenes needed at
 * start-up can be had. Await turns each asynchronous load into a blocking one, and Checker looks
 * addresses up in the catalog, prints the faults and counts them. The catalog has to load first,
 * since the lookups go through it. After that a fault does not stop the run, so one pass can
 * report several.
 */
#include "app/StartUpCheck.h"

#include "Services/StaticData/StaticDataService.h"
#include "StaticData/Infrastructure/StaticDataScenes.h"
#include "StaticData/ToiletRoll/StaticDataToiletRollAnimationSettings.h"
#include "app/GameSetup.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/Catalog.h"
#include "engine/core/ContentError.h"
#include "engine/core/World.h"

#include <ostream>
#include <string>

namespace App {

namespace {

using Service = Services::StaticData::StaticDataService;

// Blocks until the handle is done by waiting for the worker and then stepping the world one 60 Hz
// frame, over and over. The limit of 100000 rounds, about 28 minutes of world time (100000 / 60 =
// 1667 s), ends the wait for a load that does not finish; its handle comes back not done, so
// callers test Succeeded().
template <class T>
Engine::AssetHandle<T> Await(Engine::World& world, Engine::AssetSystem& assets,
                             Engine::AssetHandle<T> handle) {
    for (int i = 0; i < 100000 && !handle.IsDone(); ++i) {
        assets.WaitForWorker();
        world.Step(1.0f / 60.0f);
    }
    return handle;
}

// Borrows its four references: the world, assets, catalog and stream must outlive it.
class Checker {
public:
    Checker(Engine::World& world, Engine::AssetSystem& assets, const Engine::Catalog& catalog,
            std::ostream& out)
        : _world(world), _assets(assets), _catalog(catalog), _out(out) {}

    int Errors() const { return _errors; }

    void Fault(const std::string& line) {
        _out << line << "\n";
        ++_errors;
    }

    // The record at address as a T; nullptr after reporting why not. A record that does not
    // load at all was reported by the asset check already.
    template <class T>
    std::shared_ptr<const T> Record(const std::string& address, const char* typeName) {
        const Engine::CatalogEntry* entry = _catalog.FindByAddress(address);
        if (entry == nullptr) {
            Fault(std::string(Engine::Catalog::FileName) + ": no asset with address '" + address +
                  "': the game loads this " + typeName + " record at start-up");
            return nullptr;
        }
        auto handle = Await(_world, _assets, _assets.Load<T>(address));
        if (handle.Succeeded()) {
            return handle.Result();
        }
        // The typed load failed, so the same address is loaded again with no type asked for.
        // Success now means the record loads but not as a T, which is a fault of its own; a second
        // failure returns nullptr without adding to the count.
        auto any = Await(_world, _assets, _assets.Load<void>(address));
        if (any.Succeeded()) {
            Fault(entry->File + ": the game reads '" + address + "' as a " + typeName +
                  " record: " + handle.Cause());
        }
        return nullptr;
    }

    // Whether the catalog opens name as a scene; reports the fault with where the name came from.
    void Scene(const std::string& name, const std::string& namedBy) {
        const Engine::CatalogEntry* entry = _catalog.FindByAddress(name);
        if (entry == nullptr) {
            Fault(namedBy + ": scene '" + name + "' is not in the catalog");
        } else if (entry->Type != "Scene") {
            Fault(namedBy + ": '" + name + "' is a " + entry->Type + " in the catalog, not a Scene");
        }
    }

private:
    Engine::World& _world;
    Engine::AssetSystem& _assets;
    const Engine::Catalog& _catalog;
    std::ostream& _out;
    int _errors = 0;
};

}  // namespace

StartUpCheckResult RunStartUpCheck(Engine::World& world, Engine::AssetSystem& assets, std::ostream& out) {
    StartUpCheckResult result;
    auto catalog = Await(world, assets, assets.Initialize());
    if (!catalog.Succeeded()) {
        result.Errors = 1;  // the asset check has said why
        return result;
    }
    Checker check(world, assets, *catalog.Result(), out);

    try {
        check.Scene(GameSetup::FirstScene(world), "project.json: /FirstScene");
    } catch (const std::exception& e) {
        check.Fault(e.what());
    }

    if (auto scenes = check.Record<::StaticData::Infrastructure::StaticDataScenes>(Service::StaticDataScenes,
                                                                                   "StaticDataScenes")) {
        // Not null here: Record returned a record only after finding this same address in the
        // catalog.
        const Engine::CatalogEntry* entry = catalog.Result()->FindByAddress(Service::StaticDataScenes);
        check.Scene(scenes->InitialScene, entry->File + ": /fields/InitialScene");
        check.Scene(scenes->MainScene, entry->File + ": /fields/MainScene");
    }
    result.Levels = check.Record<::StaticData::Infrastructure::StaticDataLevels>(Service::StaticDataLevels,
                                                                                 "StaticDataLevels");
    if (result.Levels) {
        const auto fault = result.Levels->Check();
        if (!fault.Message.empty()) {
            const Engine::CatalogEntry* entry = catalog.Result()->FindByAddress(Service::StaticDataLevels);
            check.Fault(Engine::ContentError::Format(entry->File, "/fields" + fault.Field, fault.Message));
            // Level data that fails its own check is dropped, so the caller gets a pointer only to
            // data that passed.
            result.Levels.reset();
        }
    }
    check.Record<::StaticData::ToiletRoll::StaticDataToiletRollAnimationSettings>(
        Service::StaticDataToiletRollAnimationSettings, "StaticDataToiletRollAnimationSettings");
    result.Errors = check.Errors();
    return result;
}

}  // namespace App
