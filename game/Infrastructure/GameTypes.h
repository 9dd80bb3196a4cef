#pragma once
// Every type of the game that content names: components (with their injection methods) and data
// records. The app registers them once, before the first asset loads.

namespace Engine {
class AssetSystem;
class ComponentRegistry;
}  // namespace Engine

namespace Infrastructure {

class GameTypes {
public:
    static void Register(Engine::ComponentRegistry& components, Engine::AssetSystem& assets);
};

}  // namespace Infrastructure
