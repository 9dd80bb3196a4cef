#pragma once
// The game's sounds, each made from scratch out of the synth's building blocks. One recipe per
// sound; the names are the file names under content/Sounds/.

#include "engine/audio/Wave.h"

#include <string>
#include <vector>

namespace Tools::SoundGen {

struct MadeSound {
    std::string Name;  // file name without ".wav"
    Engine::Wave Wave;
};

class SoundRecipes {
public:
    static constexpr int EffectRate = 22050;
    // The music has nothing above a few kHz; a lower rate keeps its file small.
    static constexpr int MusicRate = 16000;

    static std::vector<MadeSound> All();

    static Engine::Wave Tap();
    static Engine::Wave Unroll();
    static Engine::Wave Thud();
    static Engine::Wave Wiggle();
    static Engine::Wave Coin();
    static Engine::Wave Tick();
    static Engine::Wave Win();
    static Engine::Wave Click();
    static Engine::Wave Music();
};

}  // namespace Tools::SoundGen
