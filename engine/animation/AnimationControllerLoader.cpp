/*
 * Turns a catalog entry's JSON into a shared, immutable controller by handing it to
 * ParseAnimationController, together with the entry's file so that content errors can name it.
 */
#include "engine/animation/AnimationControllerLoader.h"

#include "engine/animation/AnimationParsing.h"
#include "engine/assets/AssetSystem.h"

#include <nlohmann/json.hpp>

namespace Engine {

LoadedAsset AnimationControllerLoader::Load(IAssetLoadContext& context) {
    auto controller = std::make_shared<const AnimationController>(
        ParseAnimationController(context.Json(), context.Entry().File));
    return LoadedAsset::Of(std::move(controller));
}

void AnimationControllerLoader::RegisterWith(AssetSystem& assets) {
    assets.RegisterLoader("AnimationController", std::make_shared<AnimationControllerLoader>());
}

}  // namespace Engine
