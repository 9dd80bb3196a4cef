#pragma once
// unroll --check-content: loads every asset of the catalog and reports every content fault.

#include <filesystem>
#include <functional>
#include <iosfwd>

namespace Engine {
class AssetSystem;
class World;
}  // namespace Engine

namespace App {

// Registers the component types, record types and loaders the content may use.
using ContentTypes = std::function<void(Engine::World&, Engine::AssetSystem&)>;

// Prints one line per fault ("file: /json/path: what is wrong") and returns 1 if there was any;
// otherwise prints "checked N assets" and returns 0.
int RunContentCheck(const std::filesystem::path& contentDir, const ContentTypes& registerTypes,
                    std::ostream& out);

}  // namespace App
