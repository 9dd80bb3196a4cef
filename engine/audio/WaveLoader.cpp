/*
 * Parses the entry's text as WAV bytes and hands out an immutable Wave.
 */
#include "engine/audio/WaveLoader.h"

#include "engine/audio/WavFile.h"

namespace Engine {

LoadedAsset WaveLoader::Load(IAssetLoadContext& context) {
    return LoadedAsset::Of(std::make_shared<const Wave>(WavFile::Read(context.Text(), context.Entry().File)));
}

}  // namespace Engine
