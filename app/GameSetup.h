#pragma once
// Wires the engine's modules and the game together: every type content can name, and the first
// scene, from which the game's containers start everything else.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Engine {
class AssetSystem;
class World;
}  // namespace Engine

namespace App {

class GameSetup {
public:
    // Component types, records and asset loaders of the engine modules and of the game.
    static void RegisterTypes(Engine::World& world, Engine::AssetSystem& assets);
    // The world modules every host runs with, GPU or not: the audio (no device unless the host
    // opened one), the UI pointer router on the Input module's touches, the camera brain (it drives the main
    // camera once a virtual camera is live) and desktop haptics (shaking the main camera). Each is added
    // once.
    static void InstallServices(Engine::World& world);
    // Adds the asset system to the world, registers every type, installs the services, and opens the first
    // scene named by the content's project.json ({"FirstScene": "Initial"}), or the given scene
    // instead. Throws when it cannot.
    static void Start(Engine::World& world, const std::string& scene = {});
    // The first scene named by project.json in the content directory.
    static std::string FirstScene(Engine::World& world);
    // The addresses of the content's scenes, in catalog order. Throws ContentError for a catalog
    // that cannot be read.
    static std::vector<std::string> SceneNames(const std::filesystem::path& contentDir);
    // Nothing when the content has a scene of that name; else the exit code to leave with, after
    // telling err which scenes there are (or why the catalog cannot be read).
    static std::optional<int> CheckSceneName(const std::filesystem::path& contentDir, const std::string& name,
                                             std::ostream& err);
};

}  // namespace App
