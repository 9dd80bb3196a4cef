#pragma once
// TextureLoader: the pixels a texture name stands for, for the backend that uploads them. "" and
// "white" are plain white; "paper", "wood", "tiles", "checker" are made in code; any other name is an image
// file found through the resolver (by default: inside the content directory, TextureSource.h; an
// empty path refuses the name). A name that cannot be loaded is logged once; the backend then
// draws its meshes untextured.

#include "engine/render/Image.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace Engine {

class TextureLoader {
public:
    using Resolver = std::function<std::filesystem::path(std::string_view name)>;

    explicit TextureLoader(Resolver resolver) : _resolver(std::move(resolver)) {}

    void SetResolver(Resolver resolver) { _resolver = std::move(resolver); }

    // The texture of name into out; false (logged once per name) when it cannot be loaded.
    bool Load(const std::string& name, Image& out);

private:
    Resolver _resolver;
    std::unordered_set<std::string> _failed;
};

}  // namespace Engine
