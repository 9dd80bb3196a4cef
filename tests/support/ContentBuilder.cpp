/*
 * Writes content files under a root directory and gathers one JSON object per asset as text, which
 * WriteCatalog joins into catalog.json at the root. Calls can be chained. WriteCatalog comes last,
 * since the catalog holds just the entries added before it.
 */
#include "tests/support/ContentBuilder.h"

#include <fstream>

namespace Testing {

ContentBuilder& ContentBuilder::File(const std::string& relative, const std::string& text) {
    const std::filesystem::path path = _root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return *this;
}

ContentBuilder& ContentBuilder::Asset(const std::string& address, const std::string& type,
                                      const std::string& file, const std::string& text,
                                      const std::string& labels) {
    if (!text.empty()) {
        File(file, text);
    }
    // Ids follow the order of the calls: the first asset gets id-1.
    const std::string id = "id-" + std::to_string(_entries.size() + 1);
    _entries.push_back("{\"address\": \"" + address + "\", \"file\": \"" + file + "\", \"type\": \"" + type +
                       "\", \"id\": \"" + id + "\", \"labels\": " + labels + "}");
    return *this;
}

const std::filesystem::path& ContentBuilder::WriteCatalog() {
    std::string text = "{\"assets\": [";
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        // The comma goes before an entry, so none trails the last one.
        text += (i ? ",\n" : "\n") + _entries[i];
    }
    File("catalog.json", text + "\n]}");
    return _root;
}

}  // namespace Testing
