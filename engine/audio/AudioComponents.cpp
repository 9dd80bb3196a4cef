/*
 * Connects the audio module to the engine: the component registry learns MusicPlayer by name, and
 * SoundLoader registers with the asset system.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/MusicPlayer.h"
#include "engine/audio/SoundLoader.h"
#include "engine/core/ComponentRegistry.h"

namespace Engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<MusicPlayer>("MusicPlayer");
}

void RegisterAudioLoaders(AssetSystem& assets) {
    SoundLoader::RegisterWith(assets);
}

}  // namespace Engine
