#pragma once
// TextureSource: what a texture name of a material or a UI image stands for. A name is either a
// texture made in code ("paper", "wood", "tiles", "checker", "white") or an image file (PNG) inside the
// content directory, named relative to it ("Textures/Badge.png"); an absolute name or one that
// climbs out of the content directory with ".." is refused, as in the catalog. No GL needed: the
// renderer and the content check read textures the same way.

#include "engine/render/Image.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class TextureSource {
public:
    static bool IsProcedural(std::string_view name);
    // The file a name that is not procedural points at; empty when the name is refused.
    static std::filesystem::path Resolve(const std::filesystem::path& contentDir, std::string_view name);
    // Reads the texture name stands for into out. False with error saying why not.
    static bool Load(const std::filesystem::path& contentDir, std::string_view name, Image& out,
                     std::string& error);
};

}  // namespace Engine
