// unroll_soundgen [--out content/Sounds]
// Makes the game's sounds from scratch and writes them as 16-bit mono WAV files.

#include "engine/audio/WavFile.h"
#include "tools/soundgen/SoundRecipes.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

// Settles the output directory first, then writes one WAV per recipe in order. Exit code 2 means
// bad arguments, with nothing written; 1 means a file failed, and those finished before it stay on
// disk.
int main(int argc, char** argv) {
    std::filesystem::path out = std::filesystem::path(UNROLL_SOURCE_DIR) / "content" / "Sounds";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A trailing --out with no value falls through to the usage error; if it is repeated, the
        // last one wins.
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::cerr << "usage: unroll_soundgen [--out <directory>]\n";
            return 2;
        }
    }
    // A failure here isn't reported on its own: the stream then can't open, so the first write
    // fails.
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    for (const Tools::SoundGen::MadeSound& sound : Tools::SoundGen::SoundRecipes::All()) {
        const std::filesystem::path file = out / (sound.Name + ".wav");
        const std::string bytes = Engine::WavFile::Write(sound.Wave);
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        if (!f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
            std::cerr << "cannot write " << file.string() << "\n";
            return 1;
        }
        // Integer division rounds down, so 2047 bytes print as 1 KiB.
        std::cout << file.string() << ": " << sound.Wave.Seconds() << " s at " << sound.Wave.SampleRate()
                  << " Hz, " << bytes.size() / 1024 << " KiB\n";
    }
    return 0;
}
