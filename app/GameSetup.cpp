/*
 * Prepares a world for play and opens a scene in it. Start runs the whole path: asset system,
 * types, services, then the load, so component types and loaders are registered before a scene is
 * requested. The scene comes from the caller or from project.json, and the two cases treat the end
 * of the load differently. SceneNames and CheckSceneName need no world: they read the catalog file
 * straight from the content directory, so a name can be checked before Start.
 */
#include "app/GameSetup.h"

#include "Infrastructure/GameTypes.h"
#include "app/ExitCode.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/animation/AnimationControllerLoader.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/Catalog.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/di/RegisterComponents.h"
#include "engine/fx/CameraBrain.h"
#include "engine/fx/FxComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/DesktopHaptics.h"
#include "engine/platform/PlatformComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiComponents.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

namespace App {

void GameSetup::RegisterTypes(Engine::World& world, Engine::AssetSystem& assets) {
    Engine::ComponentRegistry& components = world.Components();
    Engine::RegisterPhysicsComponents(components);
    Engine::RegisterRenderComponents(components);
    Engine::RegisterAnimationComponents(components);
    Engine::AnimationControllerLoader::RegisterWith(assets);
    Engine::DI::RegisterComponents(components);
    Engine::RegisterUiComponents(components);
    Engine::RegisterFxComponents(components);
    Engine::RegisterPlatformComponents(components);
    Engine::RegisterAudioComponents(components);
    Engine::RegisterAudioLoaders(assets);
    Infrastructure::GameTypes::Register(components, assets);
}

std::string GameSetup::FirstScene(Engine::World& world) {
    const auto path = world.GetApplication().ContentPath() / "project.json";
    std::ifstream in(path);
    if (!in) {
        throw Engine::ContentError("project.json", "",
                                   "missing: the content directory must name its first scene");
    }
    // With exceptions off, bad JSON comes back as a discarded value, so the caller sees a
    // ContentError rather than the parser's own exception. Valid JSON that is not an object, such
    // as a bare "Initial", is refused by the same test.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) {
        throw Engine::ContentError("project.json", "", "malformed JSON");
    }
    // Only the presence and type of the value are checked: a name that matches no scene passes
    // here.
    auto it = j.find("FirstScene");
    if (it == j.end() || !it->is_string()) {
        throw Engine::ContentError("project.json", "/FirstScene", "expected the name of a scene");
    }
    return it->get<std::string>();
}

void GameSetup::InstallServices(Engine::World& world) {
    // Sound for every host: with no device it is pumped by the frame and stays silent.
    Engine::AudioSystem::Of(world);
    // A router already in the world is kept, so a second call does not install another.
    if (world.FindModule<Engine::PointerRouter>() == nullptr) {
        Engine::PointerRouter::InstallForInput(world);
    }
    // The brain before the haptics: both work in the late phase, and the shake must go on after
    // the brain has put the camera where the live view wants it, or the brain would wipe it.
    Engine::CameraBrain::Of(world);
    if (world.FindModule<Engine::DesktopHaptics>() == nullptr) {
        world.AddModule(std::make_unique<Engine::DesktopHaptics>(world));
    }
}

std::vector<std::string> GameSetup::SceneNames(const std::filesystem::path& contentDir) {
    std::ifstream in(contentDir / Engine::Catalog::FileName, std::ios::binary);
    if (!in) {
        throw Engine::ContentError(Engine::Catalog::FileName, "", "the file cannot be read");
    }
    // Stream-buffer iterators copy the bytes as they are, where formatted extraction would skip
    // whitespace.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> names;
    const Engine::Catalog catalog = Engine::Catalog::Parse(text);
    for (const Engine::CatalogEntry& entry : catalog.Entries()) {
        if (entry.Type == "Scene") {
            names.push_back(entry.Address);
        }
    }
    return names;
}

std::optional<int> GameSetup::CheckSceneName(const std::filesystem::path& contentDir, const std::string& name,
                                             std::ostream& err) {
    std::vector<std::string> names;
    try {
        // Reading and parsing both happen inside the try, so a missing catalog and a malformed one
        // each end as CannotStart with the reason on err, not as an exception.
        names = SceneNames(contentDir);
    } catch (const std::exception& e) {
        err << "unroll: the scenes of " << contentDir.string() << " cannot be listed: " << e.what() << "\n";
        return ExitCode::CannotStart;
    }
    // The match is exact and case-sensitive: "initial" does not find "Initial".
    if (std::find(names.begin(), names.end(), name) != names.end()) {
        return std::nullopt;
    }
    err << "unroll: there is no scene '" << name << "' in " << contentDir.string() << ".\n";
    err << "unroll: the scenes there are:";
    for (const std::string& scene : names) {
        err << " " << scene;
    }
    // Ends the list begun above: a catalog without scenes prints "the scenes there are: none".
    err << (names.empty() ? " none\n" : "\n");
    return ExitCode::BadUse;
}

void GameSetup::Start(Engine::World& world, const std::string& scene) {
    Engine::AssetSystem& assets = Engine::AssetSystem::AddTo(world);
    RegisterTypes(world, assets);
    InstallServices(world);
    // project.json is read only when no scene was given, so a named scene opens even if that file
    // is missing or broken. Otherwise FirstScene's exceptions leave Start before any scene load
    // begins.
    const std::string first = scene.empty() ? FirstScene(world) : scene;
    Engine::Log::Info("Opening the {} '{}'", scene.empty() ? "first scene" : "scene", first);
    if (!scene.empty()) {
        // A scene opened by name has no start-up chain to report that the game is up: it is up
        // once the scene is in.
        Engine::World* w = &world;
        // The callback can outlive this call, so it holds its own copy of the name and a plain
        // pointer to the world, which must still exist when the load completes.
        assets.LoadScene(scene).OnCompleted([w, scene](const Engine::SceneHandle& done) {
            if (done.Failed()) {
                w->GetApplication().ReportFatalError("the scene '" + scene +
                                                     "' could not be opened: " + done.Error());
            } else {
                w->GetApplication().SetReady();
            }
        });
        return;
    }
    // Success needs nothing here, as readiness is left to the scene's own start-up chain. A
    // failure is only logged, not reported as fatal.
    assets.LoadScene(first).OnCompleted([first](const Engine::SceneHandle& done) {
        if (done.Failed()) {
            Engine::Log::Error("The first scene could not be opened: {}", done.Error());
        }
    });
}

}  // namespace App
