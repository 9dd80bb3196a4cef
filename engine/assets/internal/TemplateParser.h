#pragma once
// Builds a Template from the JSON of a template or scene file (worker thread).

#include "engine/assets/IAssetLoader.h"
#include "engine/assets/Template.h"

#include <memory>

namespace Engine::Internal {

enum class RootRule { ExactlyOne, Any };

// Throws ContentError naming the entry's file and the JSON path of the first fault.
std::unique_ptr<Template> ParseTemplate(IAssetLoadContext& context, RootRule roots);

}  // namespace Engine::Internal
