#pragma once
// WavFile: RIFF WAVE files of 16-bit PCM, the one sound format content uses. Stereo files are
// folded to mono on reading (the mixer is mono: a phone speaker is too).

#include "engine/audio/Wave.h"

#include <string>
#include <string_view>

namespace Engine {

class WavFile {
public:
    // Parses the bytes of a file. Throws ContentError naming file and what is wrong with it.
    static Wave Read(std::string_view bytes, const std::string& file);
    // The bytes of a mono 16-bit PCM file holding the wave's samples as they are.
    static std::string Write(const Wave& wave);
};

}  // namespace Engine
