// What the sound device's thread spends on one buffer (1024 frames, about 23 ms of sound at
// 44.1 kHz): the music and fifteen effects sounding at once, more than a busy moment of the game.

#include "engine/audio/Mixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

std::shared_ptr<const Engine::Sound> Tone(int rate, float seconds, bool loop) {
    std::vector<float> samples(static_cast<std::size_t>(static_cast<float>(rate) * seconds));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
    }
    auto sound = std::make_shared<Engine::Sound>();
    sound->Clip.Asset = std::make_shared<const Engine::Wave>(rate, std::move(samples));
    sound->Loop = loop;
    sound->MaxVoices = 16;
    return sound;
}

void BM_MixMusicAndFifteenVoices(benchmark::State& state) {
    Engine::Mixer mixer(44100);
    mixer.PlayMusic(Tone(16000, 10.0f, true), 0.3f);
    const auto effect = Tone(22050, 2.0f, true);
    for (int i = 0; i < 15; ++i) {
        mixer.Play(effect, 0.5f, 1.0f + 0.01f * static_cast<float>(i));
    }
    std::vector<float> buffer(1024);
    for (auto _ : state) {
        mixer.Mix(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["voices"] = static_cast<double>(mixer.VoiceCount());
}
BENCHMARK(BM_MixMusicAndFifteenVoices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
