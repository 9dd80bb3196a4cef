#include "app/ContentCheck.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <thread>

namespace App {

namespace {

// Steps a world with no scene until done() holds, giving the loader thread time to work.
bool StepUntil(Engine::World& world, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.Step(1.0f / 60.0f);
    }
    return true;
}

}  // namespace

int RunContentCheck(const std::filesystem::path& contentDir, const ContentTypes& registerTypes,
                    std::ostream& out) {
    Engine::World world;
    world.GetApplication().SetContentPath(contentDir);
    Engine::AssetSystem& assets = Engine::AssetSystem::AddTo(world);
    if (registerTypes) {
        registerTypes(world, assets);
    }

    auto init = assets.Initialize();
    if (!StepUntil(world, [&] { return init.IsDone(); })) {
        out << contentDir.string() << "/catalog.json: reading the catalog did not finish\n";
        return 1;
    }
    if (init.Failed()) {
        out << init.Cause() << "\n1 error: the catalog cannot be read\n";
        return 1;
    }

    // Every entry as whatever type it is; scenes are parsed, not opened.
    std::vector<Engine::AssetHandle<void>> loads;
    for (const Engine::CatalogEntry& entry : init.Result()->Entries()) {
        loads.push_back(assets.Load<void>(entry.Address));
    }
    const bool finished = StepUntil(world, [&] {
        return std::all_of(loads.begin(), loads.end(), [](const auto& h) { return h.IsDone(); });
    });
    std::size_t errors = 0;
    for (const auto& load : loads) {
        if (load.Failed()) {
            out << load.Cause() << "\n";
            ++errors;
        } else if (!load.IsDone()) {
            ++errors;
        }
    }
    if (!finished) {
        out << "some assets did not finish loading\n";
    }
    if (errors > 0) {
        out << errors << (errors == 1 ? " error" : " errors") << " in " << loads.size() << " assets\n";
        return 1;
    }
    out << "checked " << loads.size() << " assets\n";
    return 0;
}

}  // namespace App
