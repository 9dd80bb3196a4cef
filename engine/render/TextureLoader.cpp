/*
 * Tries the names made in code first and asks the resolver only for the rest, so a file that
 * shares such a name is never read.
 */
#include "engine/render/TextureLoader.h"

#include "engine/core/Log.h"
#include "engine/render/internal/ProceduralTextures.h"

namespace Engine {

bool TextureLoader::Load(const std::string& name, Image& out) {
    if (name.empty()) {
        out = Internal::MakeProceduralTexture("white");
        return true;
    }
    if (Internal::IsProceduralTexture(name)) {
        out = Internal::MakeProceduralTexture(name);
        return true;
    }
    std::string error;
    const std::filesystem::path file = _resolver(name);
    if (file.empty()) {
        error = "not a relative path inside the content directory";
    } else if (ReadImage(file, out, error)) {
        return true;
    }
    // The set only silences repeated warnings: a failed name is resolved and read again on the
    // next call, and can then succeed.
    if (_failed.insert(name).second) {
        Log::Warn("Texture '{}' could not be loaded ({}); drawing its meshes untextured", name, error);
    }
    // A failure also resets whatever image the caller passed in.
    out = {};
    return false;
}

}  // namespace Engine
