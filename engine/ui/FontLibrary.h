#pragma once
// FontLibrary: the fonts a world has loaded, each baked once and shared by every text. A world
// module; Text adds it to its world when the first text wakes.

#include "engine/ui/Font.h"

#include <filesystem>
#include <map>
#include <memory>

namespace Engine {

class FontLibrary {
public:
    // The font at path, loading it on first use; raises ContentError naming the path if missing.
    std::shared_ptr<const Font> Get(const std::filesystem::path& path);
    std::shared_ptr<const Font> Default() { return Get(Font::DefaultPath); }

private:
    std::map<std::filesystem::path, std::shared_ptr<const Font>> _fonts;
};

}  // namespace Engine
