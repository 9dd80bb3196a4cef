#include "tools/soundgen/SoundRecipes.h"

#include "tools/soundgen/Synth.h"

#include <cmath>
#include <numbers>

namespace Tools::SoundGen {

namespace {

constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

float Midi(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

Engine::Wave Finish(const Synth& synth, Synth::Buffer b, float peak) {
    Synth::Normalize(b, peak);
    return Engine::Wave(synth.SampleRate(), std::move(b));
}

}  // namespace

std::vector<MadeSound> SoundRecipes::All() {
    return {{"Tap", Tap()},       {"Unroll", Unroll()}, {"Thud", Thud()},
            {"Wiggle", Wiggle()}, {"Coin", Coin()},     {"Tick", Tick()},
            {"Win", Win()},       {"Click", Click()},   {"Music", Music()}};
}

// A soft knock of a fingertip on cardboard: a short falling tone and a dull click.
Engine::Wave SoundRecipes::Tap() {
    Synth synth(EffectRate, 11);
    Synth::Buffer body = synth.Tone(0.12f, 520.0f, 330.0f, {{1.0f, 1.0f}, {2.3f, 0.2f}});
    synth.Percussive(body, 0.002f, 0.025f);
    Synth::Buffer click = synth.Noise(0.03f);
    synth.LowPass(click, 2500.0f);
    synth.Percussive(click, 0.001f, 0.006f);
    synth.MixInto(body, click, 0.0f, 0.4f);
    synth.Fade(body, 0.0f, 0.02f);
    return Finish(synth, std::move(body), 0.8f);
}

// Paper coming off the roll: band-passed noise crinkling in little grains over a soft rumble on
// the table. It loops while the roll moves; the grains wrap round, so the loop has no seam.
Engine::Wave SoundRecipes::Unroll() {
    Synth synth(EffectRate, 23);
    constexpr float Length = 1.6f;
    constexpr float PreRoll = 0.2f;  // lets the filters settle before the part we keep
    Synth::Buffer paper = synth.Noise(Length + PreRoll);
    synth.HighPass(paper, 900.0f);
    synth.BandPass(paper, 3500.0f, 0.8f);
    Synth::Buffer rumble = synth.Noise(Length + PreRoll);
    synth.LowPass(rumble, 250.0f);
    synth.LowPass(rumble, 250.0f);
    Synth::Buffer crinkle(synth.Frames(Length), 0.25f);
    const int grains = static_cast<int>(Length * 45.0f);
    for (int g = 0; g < grains; ++g) {
        const float at = (synth.NoiseSample() * 0.5f + 0.5f) * Length;
        const float size = 0.3f + 0.7f * (synth.NoiseSample() * 0.5f + 0.5f);
        const float decay = 0.004f + 0.011f * (synth.NoiseSample() * 0.5f + 0.5f);
        Synth::Buffer grain(synth.Frames(decay * 5.0f), size);
        synth.Percussive(grain, 0.0005f, decay);
        synth.MixInto(crinkle, grain, at, 1.0f, true);
    }
    Synth::Buffer out(synth.Frames(Length));
    const std::size_t skip = synth.Frames(PreRoll);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = paper[skip + i] * crinkle[i] + rumble[skip + i] * 2.5f;
    }
    return Finish(synth, std::move(out), 0.7f);
}

// A roll bumping into a higher one: a low, muffled knock that drops in pitch.
Engine::Wave SoundRecipes::Thud() {
    Synth synth(EffectRate, 31);
    Synth::Buffer body = synth.Tone(0.3f, 110.0f, 50.0f, {{1.0f, 1.0f}, {2.0f, 0.25f}});
    synth.Percussive(body, 0.004f, 0.07f);
    Synth::Buffer knock = synth.Noise(0.1f);
    synth.LowPass(knock, 400.0f);
    synth.Percussive(knock, 0.002f, 0.03f);
    synth.MixInto(body, knock, 0.0f, 1.5f);
    synth.LowPass(body, 900.0f);
    synth.Fade(body, 0.0f, 0.05f);
    return Finish(synth, std::move(body), 0.85f);
}

// The roll that was run into wobbles on its perch: a tone that warbles and fades.
Engine::Wave SoundRecipes::Wiggle() {
    Synth synth(EffectRate, 41);
    Synth::Buffer b = synth.Silence(0.45f);
    const float rate = static_cast<float>(EffectRate);
    float phase = 0.0f;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float wobble = std::sin(TwoPi * 13.0f * t);
        const float f = 200.0f * (1.0f + 0.12f * wobble);
        phase += TwoPi * f / rate;
        const float tone = std::sin(phase) + 0.4f * std::sin(2.0f * phase) + 0.2f * std::sin(3.0f * phase);
        b[i] = tone * (0.6f + 0.4f * std::cos(TwoPi * 13.0f * t));
    }
    synth.Percussive(b, 0.005f, 0.14f);
    synth.LowPass(b, 1800.0f);
    synth.Fade(b, 0.0f, 0.05f);
    return Finish(synth, std::move(b), 0.8f);
}

// The classic two-note coin: a short B then a ringing E above it.
Engine::Wave SoundRecipes::Coin() {
    Synth synth(EffectRate, 53);
    const std::vector<Synth::Partial> bright{{1.0f, 1.0f}, {2.0f, 0.25f}, {3.0f, 0.08f}, {2.76f, 0.1f}};
    Synth::Buffer first = synth.Tone(0.08f, Midi(83), Midi(83), bright);
    synth.Percussive(first, 0.002f, 0.05f);
    synth.Fade(first, 0.0f, 0.01f);
    Synth::Buffer second = synth.Tone(0.7f, Midi(88), Midi(88), bright);
    synth.Percussive(second, 0.002f, 0.2f);
    synth.Fade(second, 0.0f, 0.1f);
    Synth::Buffer out = synth.Silence(0.78f);
    synth.MixInto(out, first, 0.0f, 0.8f);
    synth.MixInto(out, second, 0.075f, 1.0f);
    return Finish(synth, std::move(out), 0.8f);
}

// One coin landing in the total: a tiny high blip (the game raises its pitch as the count runs).
Engine::Wave SoundRecipes::Tick() {
    Synth synth(EffectRate, 61);
    Synth::Buffer b = synth.Tone(0.06f, 2100.0f, 2000.0f, {{1.0f, 1.0f}, {2.0f, 0.15f}});
    synth.Percussive(b, 0.001f, 0.012f);
    synth.Fade(b, 0.0f, 0.01f);
    return Finish(synth, std::move(b), 0.7f);
}

// The table is clear: a rising arpeggio into a held chord, with a few sparkles on top.
Engine::Wave SoundRecipes::Win() {
    Synth synth(EffectRate, 71);
    const std::vector<Synth::Partial> brass{
        {1.0f, 1.0f}, {2.0f, 0.5f}, {3.0f, 0.3f}, {4.0f, 0.15f}, {5.0f, 0.08f}};
    Synth::Buffer out = synth.Silence(2.0f);
    const int arpeggio[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        Synth::Buffer note = synth.Tone(0.4f, Midi(arpeggio[i]), Midi(arpeggio[i]), brass);
        synth.Percussive(note, 0.01f, 0.12f);
        synth.Fade(note, 0.0f, 0.05f);
        synth.MixInto(out, note, 0.11f * static_cast<float>(i), 0.6f);
    }
    for (const int n : arpeggio) {
        Synth::Buffer held = synth.Tone(1.5f, Midi(n), Midi(n) * 1.002f, brass);
        synth.Percussive(held, 0.02f, 0.6f);
        synth.Fade(held, 0.0f, 0.3f);
        synth.MixInto(out, held, 0.5f, 0.35f);
    }
    synth.LowPass(out, 3000.0f);
    for (int i = 0; i < 6; ++i) {
        const float f = 2000.0f + 1500.0f * (synth.NoiseSample() * 0.5f + 0.5f);
        Synth::Buffer glint = synth.Tone(0.3f, f, f, {{1.0f, 1.0f}});
        synth.Percussive(glint, 0.001f, 0.06f);
        synth.MixInto(out, glint, 0.5f + 0.14f * static_cast<float>(i), 0.15f);
    }
    synth.Fade(out, 0.0f, 0.2f);
    return Finish(synth, std::move(out), 0.85f);
}

// A button: a short, dry click.
Engine::Wave SoundRecipes::Click() {
    Synth synth(EffectRate, 83);
    Synth::Buffer b = synth.Tone(0.04f, 1500.0f, 1100.0f, {{1.0f, 1.0f}});
    synth.Percussive(b, 0.0008f, 0.005f);
    Synth::Buffer snap = synth.Noise(0.01f);
    synth.HighPass(snap, 2000.0f);
    synth.Percussive(snap, 0.0005f, 0.002f);
    synth.MixInto(b, snap, 0.0f, 0.5f);
    synth.Fade(b, 0.0f, 0.01f);
    return Finish(synth, std::move(b), 0.7f);
}

// Four bars at 96 beats a minute, C - Am - F - G: a soft pad, a round bass on beats one and
// three, a marimba-like tune with a faint echo, and a light shaker. Everything that rings past
// the end comes in again at the start, so the loop joins without a seam.
Engine::Wave SoundRecipes::Music() {
    Synth synth(MusicRate, 97);
    constexpr float Beat = 60.0f / 96.0f;
    constexpr float Bar = 4.0f * Beat;
    constexpr float Eighth = Beat / 2.0f;
    Synth::Buffer out = synth.Silence(4.0f * Bar);

    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int bass[4] = {48, 45, 41, 43};
    const std::vector<Synth::Partial> soft{{1.0f, 1.0f}, {3.0f, 0.11f}, {5.0f, 0.04f}};
    for (int bar = 0; bar < 4; ++bar) {
        const float start = static_cast<float>(bar) * Bar;
        for (const int n : chords[bar]) {
            for (const float detune : {0.9985f, 1.0015f}) {
                Synth::Buffer pad = synth.Tone(Bar + 0.4f, Midi(n) * detune, Midi(n) * detune, soft);
                synth.Fade(pad, 0.3f, 0.5f);
                synth.MixInto(out, pad, start, 0.06f, true);
            }
        }
        for (const int beat : {0, 2}) {
            Synth::Buffer b =
                synth.Tone(1.0f, Midi(bass[bar]), Midi(bass[bar]), {{1.0f, 1.0f}, {2.0f, 0.3f}});
            synth.Percussive(b, 0.005f, 0.35f);
            synth.Fade(b, 0.0f, 0.1f);
            synth.MixInto(out, b, start + static_cast<float>(beat) * Beat, 0.45f, true);
        }
    }

    struct Note {
        int Bar;
        int Eighth;
        int Midi;
    };
    const Note tune[] = {
        {0, 0, 76}, {0, 1, 79}, {0, 3, 81}, {0, 4, 79}, {0, 6, 76}, {0, 7, 74}, {1, 0, 72}, {1, 2, 76},
        {1, 3, 74}, {1, 4, 72}, {1, 6, 69}, {2, 0, 72}, {2, 1, 74}, {2, 2, 76}, {2, 4, 81}, {2, 5, 79},
        {2, 6, 77}, {3, 0, 79}, {3, 2, 74}, {3, 3, 76}, {3, 4, 74}, {3, 6, 71}, {3, 7, 74},
    };
    Synth::Buffer melody = synth.Silence(4.0f * Bar);
    for (const Note& n : tune) {
        const float f = Midi(n.Midi);
        Synth::Buffer body = synth.Tone(0.9f, f, f, {{1.0f, 1.0f}});
        synth.Percussive(body, 0.003f, 0.25f);
        Synth::Buffer ring = synth.Tone(0.2f, f, f, {{4.0f, 0.25f}, {10.0f, 0.05f}});
        synth.Percussive(ring, 0.001f, 0.04f);
        synth.MixInto(body, ring, 0.0f, 1.0f);
        synth.Fade(body, 0.0f, 0.2f);
        synth.MixInto(melody, body, static_cast<float>(n.Bar) * Bar + static_cast<float>(n.Eighth) * Eighth,
                      0.3f, true);
    }
    synth.MixInto(out, melody, 0.0f, 1.0f);
    synth.MixInto(out, melody, 3.0f * Eighth / 2.0f, 0.25f, true);

    for (int e = 0; e < 32; ++e) {
        Synth::Buffer shake = synth.Noise(0.06f);
        synth.HighPass(shake, 4000.0f);
        synth.Percussive(shake, 0.002f, 0.015f);
        const float gain = (e % 2 == 1) ? 0.06f : 0.03f;
        synth.MixInto(out, shake, static_cast<float>(e) * Eighth, gain, true);
    }
    return Finish(synth, std::move(out), 0.7f);
}

}  // namespace Tools::SoundGen
