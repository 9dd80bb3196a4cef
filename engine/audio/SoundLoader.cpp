/*
 * Builds a Sound from a catalog entry's JSON and refuses settings outside their ranges with an
 * error that names the file and the key. Load fills the object first, then checks it, and hands it
 * out as const. RegisterWith ties this loader and the one for waves to their type names.
 */
#include "engine/audio/SoundLoader.h"

#include "engine/assets/AssetSystem.h"
#include "engine/audio/Sound.h"
#include "engine/audio/WaveLoader.h"
#include "engine/core/ContentError.h"

#include <nlohmann/json.hpp>

namespace Engine {

LoadedAsset SoundLoader::Load(IAssetLoadContext& context) {
    const nlohmann::json& json = context.Json();
    const std::string& file = context.Entry().File;
    if (!json.is_object()) {
        throw ContentError(file, "", "expected an object with the sound's clip and settings");
    }
    auto sound = std::make_shared<Sound>();
    context.ReadValue(json, "", *sound);
    // Checked here, where the file and the key can still be named; the mixer trusts them.
    if (!sound->Clip) {
        throw ContentError(file, "/clip", "a sound needs the address of its wave");
    }
    // Testing for the valid range and negating it also catches NaN, which fails every such
    // comparison.
    if (!(sound->Volume >= 0.0f && sound->Volume <= 1.0f)) {
        throw ContentError(file, "/volume", "expected a volume from 0 to 1");
    }
    // Staying below 0.5 keeps the factor 1 +- variation above 0.5, so it is positive as
    // Mixer::Play requires.
    if (!(sound->PitchVariation >= 0.0f && sound->PitchVariation < 0.5f)) {
        throw ContentError(file, "/pitchVariation", "expected a pitch variation from 0 up to 0.5");
    }
    if (sound->MaxVoices < 1) {
        throw ContentError(file, "/maxVoices", "expected at least 1 voice");
    }
    if (sound->Clip->FrameCount() == 0) {
        throw ContentError(file, "/clip", "the wave '" + sound->Clip.Address + "' holds no samples");
    }
    return LoadedAsset::Of(std::shared_ptr<const Sound>(std::move(sound)));
}

void SoundLoader::RegisterWith(AssetSystem& assets) {
    assets.RegisterLoader("Wave", std::make_shared<WaveLoader>());
    assets.RegisterLoader("Sound", std::make_shared<SoundLoader>());
}

}  // namespace Engine
