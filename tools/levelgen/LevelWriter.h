#pragma once
// Writes what the level table describes: one template per level ("Levels/Level N.prefab"), one
// animation controller per distinct roll motion ("Rolls/..."), and the generated part of the
// catalog.

#include "tools/levelgen/LevelTable.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Tools::LevelGen {

struct GeneratedAsset {
    std::string Address;
    std::string File;  // relative to content/
    std::string Type;
    std::vector<std::string> Labels;
};

struct GeneratedContent {
    std::map<std::string, nlohmann::ordered_json> Files;  // content-relative path -> JSON
    std::vector<GeneratedAsset> Assets;
};

GeneratedContent Generate(const std::vector<LevelRow>& levels);

// Writes the files, removes generated files that are no longer generated, and rewrites the
// catalog: hand-written entries stay as they are and in their order, the generated ones follow.
void WriteContent(const GeneratedContent& content, const std::filesystem::path& contentDir);

// The ids of generated assets: derived from the address, so they never change between runs.
std::string StableId(const std::string& address);

}  // namespace Tools::LevelGen
