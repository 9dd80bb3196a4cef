/*
 * Turns font names into paths and caches the result of each load by path, failures included. Get
 * tries the asked path, then the default font, and sets up the atlas of the font it hands out.
 * WaitForAtlases later blocks on the bakes still running among the cached fonts.
 */
#include "engine/ui/FontLibrary.h"

#include "engine/core/Log.h"

#include <exception>

namespace Engine {

std::filesystem::path FontLibrary::Resolve(const std::filesystem::path& contentDir, const std::string& name) {
    const std::filesystem::path path(name);
    return path.is_absolute() ? path : contentDir / path;
}

std::shared_ptr<const Font> FontLibrary::TryLoad(const std::filesystem::path& path) {
    auto it = _fonts.find(path);
    if (it != _fonts.end()) {
        return it->second;
    }
    std::shared_ptr<const Font> font;
    try {
        font = Font::Load(path);
    } catch (const std::exception& e) {
        Log::Error("Font '{}' cannot be used: {}", path.string(), e.what());
    }
    // A failed load is stored as nullptr, so the next call finds the entry and neither reads nor
    // logs again.
    _fonts.emplace(path, font);
    return font;
}

void FontLibrary::WaitForAtlases() const {
    for (const auto& [path, font] : _fonts) {
        if (font != nullptr && font->IsBaking()) {
            // The pixels are ignored; the call is made because it returns only once the bake is
            // done.
            font->AtlasPixels();
        }
    }
}

void FontLibrary::Prepare(const Font& font) const {
    // Baking on demand wins when both flags are set.
    if (_bakeOnDemand) {
        font.BakeOnDemand();
    } else if (_prepareAtlases) {
        font.PrepareAtlas();
    }
}

std::shared_ptr<const Font> FontLibrary::Get(const std::filesystem::path& path) {
    if (auto font = TryLoad(path)) {
        Prepare(*font);
        return font;
    }
    const std::filesystem::path fallback(Font::DefaultPath);
    if (path == fallback) {
        return nullptr;
    }
    auto font = TryLoad(fallback);
    if (font) {
        Prepare(*font);
    }
    // Remembered under the broken path too, so the error above is the only line about it.
    _fonts[path] = font;
    if (font) {
        Log::Warn("Text set in '{}' is drawn in the default font '{}'", path.string(), fallback.string());
    }
    return font;
}

}  // namespace Engine
