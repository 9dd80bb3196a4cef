#pragma once
// The content catalog (content/catalog.json): every asset the game can load, by address.
//
//   { "assets": [ { "address": "Levels/Level 1.prefab", "file": "Levels/Level 1.prefab.json",
//                   "type": "Template", "id": "7f3c0a51d2e94b7c8a10f6b2c4d9e801",
//                   "labels": ["Levels"] } ] }
//
// Addresses and ids are unique; files are relative paths inside the content directory.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

struct CatalogEntry {
    std::string Address;  // what code asks for: "Scenes", "Levels/Level 3.prefab"
    std::string File;     // relative to the content directory
    std::string Type;     // the loader that reads it: "Template", "Scene", "Record", ...
    std::string Id;       // the stable asset id that asset references carry
    std::vector<std::string> Labels;
    std::size_t Index = 0;  // position in the catalog's "assets" array, for error paths
};

class Catalog {
public:
    static constexpr const char* FileName = "catalog.json";

    // Parses the catalog's text. Throws ContentError naming catalog.json and the JSON path.
    static Catalog Parse(std::string_view text);

    const std::vector<CatalogEntry>& Entries() const { return _entries; }
    const CatalogEntry* FindByAddress(std::string_view address) const;
    const CatalogEntry* FindById(std::string_view id) const;
    // Entries carrying label, in catalog order.
    std::vector<const CatalogEntry*> WithLabel(std::string_view label) const;

private:
    std::vector<CatalogEntry> _entries;
    std::unordered_map<std::string, std::size_t> _byAddress;
    std::unordered_map<std::string, std::size_t> _byId;
};

}  // namespace Engine
