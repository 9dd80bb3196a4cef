/*
 * Turns the catalog's JSON text into checked entries and looks them up by address, id or label.
 * Parse stops at the first problem with a ContentError that names the JSON path, so a finished
 * Catalog has unique addresses and ids and no empty required field. Entries sit in one vector in
 * file order, and the two maps store indices into it, so the three must be filled in step.
 */
#include "engine/assets/Catalog.h"

#include "engine/assets/internal/JsonErrorText.h"
#include "engine/core/ContentError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace Engine {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& path, const std::string& message) {
    throw ContentError(Catalog::FileName, path, message);
}

// A missing key is reported at the entry, since there is no value to point at; a bad value is
// reported at the key. For the second entry that gives "/assets/1" against "/assets/1/file".
std::string RequireString(const Json& entry, const char* key, const std::string& path) {
    auto it = entry.find(key);
    if (it == entry.end()) {
        Fail(path, std::string("missing \"") + key + "\"");
    }
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
        Fail(path + "/" + key, "expected a non-empty string");
    }
    return it->get<std::string>();
}

// Content must stay relocatable: no absolute paths, nothing that climbs out of the directory.
bool IsInsideContent(const std::string& file) {
    const std::filesystem::path p(file);
    // On Windows "C:file" is not absolute yet names a drive, hence the root name test. Backslashes
    // are refused because only Windows treats them as separators.
    if (p.is_absolute() || p.has_root_name() || file.find('\\') != std::string::npos) {
        return false;
    }
    // Compares whole path parts: "a..b/c" passes, while "a/../b" is refused even though it would
    // stay inside.
    return std::none_of(p.begin(), p.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

}  // namespace

Catalog Catalog::Parse(std::string_view text) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        Fail("", "malformed JSON: " + Internal::JsonErrorText(e));
    }
    if (!doc.is_object()) {
        Fail("", "expected an object with \"assets\"");
    }
    for (const auto& [key, value] : doc.items()) {
        if (key != "assets") {
            Fail("/" + key, "unknown field");
        }
    }
    auto assets = doc.find("assets");
    if (assets == doc.end() || !assets->is_array()) {
        Fail("/assets", "expected an array of assets");
    }

    Catalog catalog;
    catalog._entries.reserve(assets->size());
    for (std::size_t i = 0; i < assets->size(); ++i) {
        const Json& item = (*assets)[i];
        const std::string path = "/assets/" + std::to_string(i);
        if (!item.is_object()) {
            Fail(path, "expected an object");
        }
        for (const auto& [key, value] : item.items()) {
            if (key != "address" && key != "file" && key != "type" && key != "id" && key != "labels") {
                Fail(path + "/" + key, "unknown field");
            }
        }
        CatalogEntry e;
        // The position in the file, which LoadEntry uses to point at an entry whose type has no
        // loader.
        e.Index = i;
        e.Address = RequireString(item, "address", path);
        e.File = RequireString(item, "file", path);
        e.Type = RequireString(item, "type", path);
        e.Id = RequireString(item, "id", path);
        if (!IsInsideContent(e.File)) {
            Fail(path + "/file", "'" + e.File + "' must be a relative path inside the content directory");
        }
        if (auto labels = item.find("labels"); labels != item.end()) {
            if (!labels->is_array()) {
                Fail(path + "/labels", "expected an array of strings");
            }
            for (std::size_t l = 0; l < labels->size(); ++l) {
                if (!(*labels)[l].is_string()) {
                    Fail(path + "/labels/" + std::to_string(l), "expected a string");
                }
                e.Labels.push_back((*labels)[l].get<std::string>());
            }
        }
        // On a duplicate, emplace keeps the first holder and returns it. If entries 0 and 3 share
        // an address, the error sits at "/assets/3/address" and names /assets/0.
        if (auto [it, added] = catalog._byAddress.emplace(e.Address, i); !added) {
            Fail(path + "/address",
                 "address '" + e.Address + "' is already used by /assets/" + std::to_string(it->second));
        }
        if (auto [it, added] = catalog._byId.emplace(e.Id, i); !added) {
            Fail(path + "/id", "id '" + e.Id + "' is already used by /assets/" + std::to_string(it->second));
        }
        // Every pass either throws or appends once, so this entry lands at index i, as the maps
        // recorded. The move comes after they have copied its strings.
        catalog._entries.push_back(std::move(e));
    }
    return catalog;
}

const CatalogEntry* Catalog::FindByAddress(std::string_view address) const {
    auto it = _byAddress.find(std::string(address));
    // The pointer leads into the catalog's own vector, so the caller must keep the catalog alive
    // while using it.
    return it == _byAddress.end() ? nullptr : &_entries[it->second];
}

const CatalogEntry* Catalog::FindById(std::string_view id) const {
    auto it = _byId.find(std::string(id));
    return it == _byId.end() ? nullptr : &_entries[it->second];
}

std::vector<const CatalogEntry*> Catalog::WithLabel(std::string_view label) const {
    std::vector<const CatalogEntry*> out;
    for (const CatalogEntry& e : _entries) {
        // An entry that repeats a label is still listed once. No match gives an empty list, which
        // Resolve treats as a failure.
        if (std::find(e.Labels.begin(), e.Labels.end(), label) != e.Labels.end()) {
            out.push_back(&e);
        }
    }
    return out;
}

}  // namespace Engine
