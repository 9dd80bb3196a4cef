#include "engine/ui/FontLibrary.h"

namespace Engine {

std::shared_ptr<const Font> FontLibrary::Get(const std::filesystem::path& path) {
    auto it = _fonts.find(path);
    if (it == _fonts.end()) {
        it = _fonts.emplace(path, Font::Load(path)).first;
    }
    return it->second;
}

}  // namespace Engine
