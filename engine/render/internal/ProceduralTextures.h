#pragma once
// Small textures made in code, so content looks right with no image files: quilted paper, light
// wood, a checker for checking texture coordinates, plain white. Each
// tiles seamlessly and is the same on every run.

#include "engine/render/Image.h"

#include <string_view>

namespace Engine::Internal {

// True if name is one of "paper", "wood", "tiles", "checker", "white".
bool IsProceduralTexture(std::string_view name);

// The texture of that name; an empty image for any other name.
Image MakeProceduralTexture(std::string_view name);

}  // namespace Engine::Internal
