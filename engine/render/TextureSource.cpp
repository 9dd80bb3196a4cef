/*
 * Turns a texture name into pixels, trying the built-in textures first and otherwise reading an
 * image file under the content directory.
 */
#include "engine/render/TextureSource.h"

#include "engine/render/internal/ProceduralTextures.h"

namespace Engine {

bool TextureSource::IsProcedural(std::string_view name) {
    return Internal::IsProceduralTexture(name);
}

std::filesystem::path TextureSource::Resolve(const std::filesystem::path& contentDir, std::string_view name) {
    const std::filesystem::path relative(name);
    // Path joining drops contentDir when the right side is absolute or names another drive, so
    // such names are refused before the join.
    if (name.empty() || relative.is_absolute() || relative.has_root_name()) {
        return {};
    }
    for (const auto& part : relative) {
        // Whole parts are compared: "a/../b.png" is refused even though it stays inside, while
        // "a..b.png" passes.
        if (part == "..") {
            return {};
        }
    }
    return contentDir / relative;
}

bool TextureSource::Load(const std::filesystem::path& contentDir, std::string_view name, Image& out,
                         std::string& error) {
    if (IsProcedural(name)) {
        out = Internal::MakeProceduralTexture(name);
        return true;
    }
    const std::filesystem::path file = Resolve(contentDir, name);
    if (file.empty()) {
        // Appended piece by piece: GCC 12 warns falsely about a chain of + here (-Wrestrict).
        error.assign(1, '\'');
        error.append(name);
        error.append("' must be a relative path inside the content directory");
        return false;
    }
    return ReadImage(file, out, error);
}

}  // namespace Engine
