#pragma once
// Registers the audio module's component types and its two asset loaders ("Sound", "Wave").

namespace Engine {

class AssetSystem;
class ComponentRegistry;

void RegisterAudioComponents(ComponentRegistry& registry);
void RegisterAudioLoaders(AssetSystem& assets);

}  // namespace Engine
