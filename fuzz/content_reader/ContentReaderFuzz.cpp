// Fuzzes the content reader: each input is the file of a template, read the way the game reads
// one (catalog, loader on the worker, fields, references, dependencies), then, if it loads, copied
// into a world with the game's component types, stepped one frame and destroyed. Faults in the
// input must end as a failed load or a logged hook error, never as a crash or a sanitizer report.

#include "app/GameSetup.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/di/ProjectContext.h"
#include "engine/di/SceneContext.h"

#include <nlohmann/json.hpp>

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#ifndef UNROLL_CONTENT_DIR
#define UNROLL_CONTENT_DIR "content"
#endif

namespace {

constexpr const char* FuzzAddress = "Fuzz/Input.prefab";
constexpr const char* FuzzFile = "Fuzz/Input.prefab.json";

// A copy of the real content with one more catalog entry, the fuzzer's file, so that its asset
// references (roll controllers, the coin icon) resolve as in the game.
std::filesystem::path MakeContent() {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("unroll-fuzz-content-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::copy(UNROLL_CONTENT_DIR, dir, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(dir / "Fuzz");
    nlohmann::json catalog;
    std::ifstream(dir / "catalog.json") >> catalog;
    catalog["assets"].push_back(
        {{"address", FuzzAddress}, {"file", FuzzFile}, {"type", "Template"}, {"id", "fuzz-input"}});
    std::ofstream(dir / "catalog.json", std::ios::trunc) << catalog.dump();
    static std::filesystem::path made;
    made = dir;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
    });
    return dir;
}

struct Harness {
    std::filesystem::path Content = MakeContent();
    std::unique_ptr<Engine::World> World = std::make_unique<Engine::World>();
    Engine::AssetSystem* Assets = nullptr;

    Harness() {
        Engine::Log::SetLevel(Engine::LogLevel::Off);
        World->GetApplication().SetContentPath(Content);
        World->GetApplication().SetPersistentDataPath(Content / "Data");
        Assets = &Engine::AssetSystem::AddTo(*World);
        App::GameSetup::RegisterTypes(*World, *Assets);
        App::GameSetup::InstallServices(*World);
        World->CreateScene("Fuzz");
    }

    void Step() {
        Assets->WaitForWorker();
        World->Step(1.0f / 60.0f);
    }
};

// A container context starts the game's services and states when it wakes; their start-up is the
// start-up chain's business (and its tests'), not the reader's: such a template is parsed only.
bool StartsServices(const Engine::SceneObject& object) {
    if (object.GetComponent<Engine::DI::ProjectContext>() != nullptr ||
        object.GetComponent<Engine::DI::SceneContext>() != nullptr) {
        return true;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (StartsServices(object.ChildAt(i))) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed: the process ends with the fuzzer, and a world torn down during the static
    // destructors would outlive the logger it writes to.
    static Harness& harness = *new Harness();
    std::ofstream(harness.Content / FuzzFile, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Loaded anew each time: nothing holds the last input's template, so the cache lets it go.
    auto load = harness.Assets->Load<Engine::Template>(FuzzAddress);
    for (int i = 0; i < 8 && !load.IsDone(); ++i) {
        harness.Step();
    }
    if (load.Succeeded() && !StartsServices(load.Result()->Root())) {
        Engine::SceneObject& copy = harness.Assets->Instantiate(*load.Result());
        harness.Step();
        harness.World->Destroy(copy);
        harness.Step();
    }
    load.Release();
    return 0;
}
