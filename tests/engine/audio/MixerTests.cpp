/*
 * Plays sounds of known level and length straight into a Mixer and checks the samples that come
 * out. MixFrames is the only clock: each call moves the mixer on by the frames it asks for, and
 * the next call continues from there. Gains, fades, voice caps, looping, music and limiting are
 * therefore checked at exact frame positions, without a world or a device. Voices are dropped
 * while mixing, so tests mix at least once between a stop and the check that it took effect.
 */
#include "engine/audio/Mixer.h"
#include "tests/engine/audio/AudioFixtures.h"

#include <gtest/gtest.h>

namespace {

using AudioTests::MakeSound;
using AudioTests::Peak;

// The mixer at the test waves' own rate, so one wave frame is one output frame.
constexpr int Rate = 1000;

// Returns just the newly mixed stretch, so index 0 is the first frame after the previous call, not
// the start of the sound.
std::vector<float> MixFrames(Engine::Mixer& mixer, std::size_t frames) {
    std::vector<float> out(frames);
    mixer.Mix(out);
    return out;
}

TEST(Mixer, PlaysTheWaveAtItsVolumeAndEndsWithIt) {
    Engine::Mixer mixer(Rate);
    const auto sound = MakeSound({.Frames = 100, .Level = 0.5f, .Volume = 0.8f});
    const Engine::VoiceId voice = mixer.Play(sound, 0.5f, 1.0f);
    ASSERT_NE(voice, 0u);
    const std::vector<float> out = MixFrames(mixer, 150);
    // Wave level, sound volume and play gain multiply: 0.5 * 0.8 * 0.5 = 0.2. The 150 frames run
    // 50 past the end, which shows both the silence and the removal of the voice.
    EXPECT_FLOAT_EQ(out[0], 0.5f * 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(out[98], 0.2f);
    EXPECT_FLOAT_EQ(out[120], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST(Mixer, PitchChangesHowLongASoundLasts) {
    struct Case {
        float Pitch;
        std::size_t StillPlayingAt;
        std::size_t EndedBy;
    };
    // 100 wave frames last 100 / pitch output frames: 50 at pitch 2, 200 at 0.5 and 100 at 1. Each
    // case brackets that length instead of naming the exact last frame.
    for (const Case c : {Case{2.0f, 45, 55}, Case{0.5f, 190, 210}, Case{1.0f, 95, 105}}) {
        SCOPED_TRACE(c.Pitch);
        Engine::Mixer mixer(Rate);
        const Engine::VoiceId voice = mixer.Play(MakeSound({.Frames = 100}), 1.0f, c.Pitch);
        MixFrames(mixer, c.StillPlayingAt);
        EXPECT_TRUE(mixer.IsPlaying(voice));
        // Mixes only the difference, because the mixer already stands at StillPlayingAt.
        MixFrames(mixer, c.EndedBy - c.StillPlayingAt);
        EXPECT_FALSE(mixer.IsPlaying(voice));
    }
}

TEST(Mixer, VoiceCapFadesTheOldestOut) {
    // The output rate is ten times the wave's, so the 1000 wave frames last 10000 output frames
    // and the surviving voices can't end by themselves during the test.
    Engine::Mixer mixer(Rate * 10);
    const auto sound = MakeSound({.Frames = 1000, .MaxVoices = 2});
    std::vector<Engine::VoiceId> voices;
    for (int i = 0; i < 4; ++i) {
        voices.push_back(mixer.Play(sound, 1.0f, 1.0f));
    }
    // Nothing has been mixed yet, so the two oldest voices are still fading; they no longer count
    // towards the sound's cap.
    EXPECT_EQ(mixer.ActiveVoices(*sound), 2);
    // The stolen ones fade out over a few milliseconds rather than cut, then they are gone.
    MixFrames(mixer, static_cast<std::size_t>(Engine::Mixer::StealFade * Rate * 10) + 2);
    EXPECT_FALSE(mixer.IsPlaying(voices[0]));
    EXPECT_FALSE(mixer.IsPlaying(voices[1]));
    EXPECT_TRUE(mixer.IsPlaying(voices[2]));
    EXPECT_TRUE(mixer.IsPlaying(voices[3]));
    EXPECT_EQ(mixer.VoiceCount(), 2);
    // Another sound has its own cap.
    const auto other = MakeSound({.Frames = 1000, .MaxVoices = 1});
    mixer.Play(other, 1.0f, 1.0f);
    EXPECT_EQ(mixer.ActiveVoices(*sound), 2);
    EXPECT_EQ(mixer.ActiveVoices(*other), 1);
}

TEST(Mixer, StopFadesOutWithoutAJump) {
    Engine::Mixer mixer(Rate);
    const Engine::VoiceId voice =
        mixer.Play(MakeSound({.Frames = 1000, .Level = 1.0f, .Loop = true}), 1.0f, 1.0f);
    MixFrames(mixer, 10);
    mixer.Stop(voice, 0.05f);  // 50 frames
    const std::vector<float> out = MixFrames(mixer, 60);
    for (std::size_t i = 1; i < out.size(); ++i) {
        EXPECT_LE(out[i], out[i - 1]);
        // A straight 50-frame fade from 1.0 loses 0.02 a frame, so 0.05 leaves some slack and
        // still catches a cut.
        EXPECT_LT(out[i - 1] - out[i], 0.05f) << "a step at frame " << i;
    }
    EXPECT_GT(out[0], 0.9f);
    EXPECT_FLOAT_EQ(out.back(), 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(Mixer, LoopingSoundPlaysUntilStopped) {
    Engine::Mixer mixer(Rate);
    const Engine::VoiceId voice = mixer.Play(MakeSound({.Frames = 100, .Loop = true}), 1.0f, 1.0f);
    const std::vector<float> out = MixFrames(mixer, 350);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    // 350 frames are three and a half turns of the wave; a sample at full level here shows that
    // the loop wrapped.
    EXPECT_FLOAT_EQ(out[349], 0.5f);
    mixer.Stop(voice, 0.0f);
    MixFrames(mixer, 1);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(Mixer, MusicPausesInPlaceAndGoesOn) {
    Engine::Mixer mixer(Rate);
    // A ramp 0, 0.001, 0.002, ...: the sample shows where the music is.
    auto music = std::make_shared<Engine::Sound>();
    std::vector<float> ramp(1000);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = static_cast<float>(i) / 1000.0f;
    }
    music->Clip.Asset = std::make_shared<const Engine::Wave>(Rate, ramp);
    mixer.PlayMusic(music, 1.0f);
    EXPECT_EQ(mixer.Music(), music.get());
    MixFrames(mixer, 200);
    mixer.SetMusicPaused(true);
    MixFrames(mixer, 100);  // the pause ramps down over 20 frames, then holds
    // The mix before this one used up the ramp, so these 500 frames must be wholly silent.
    EXPECT_FLOAT_EQ(Peak(MixFrames(mixer, 500)), 0.0f);
    mixer.SetMusicPaused(false);
    const std::vector<float> after = MixFrames(mixer, 100);
    // It went on from about where the pause held it, not from where the clock would be.
    EXPECT_NEAR(after[99], 0.32f, 0.02f);
    // Playing the same music again keeps it going; another one takes over.
    mixer.PlayMusic(music, 1.0f);
    EXPECT_NEAR(MixFrames(mixer, 1)[0], 0.32f, 0.02f);
    const auto next = MakeSound({.Frames = 100});
    mixer.PlayMusic(next, 1.0f);
    EXPECT_EQ(mixer.Music(), next.get());
    MixFrames(mixer, 50);
    // The 50 frames let the replaced music fade away; the new wave has 100 frames, so its voice is
    // the one left.
    EXPECT_EQ(mixer.VoiceCount(), 1);
}

TEST(Mixer, MasterGainMutesEverythingAndComesBack) {
    Engine::Mixer mixer(Rate);
    const Engine::VoiceId voice = mixer.Play(MakeSound({.Frames = 1000, .Loop = true}), 1.0f, 1.0f);
    mixer.SetMasterGain(0.0f);
    const std::vector<float> ramp = MixFrames(mixer, 30);
    EXPECT_GT(ramp[0], 0.0f);  // it ramps, no click
    EXPECT_FLOAT_EQ(ramp[29], 0.0f);
    EXPECT_FLOAT_EQ(Peak(MixFrames(mixer, 100)), 0.0f);
    // Muting only scales the output. The voice keeps running, which is why the sound is back at
    // 0.5 once the gain returns.
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.SetMasterGain(1.0f);
    EXPECT_FLOAT_EQ(MixFrames(mixer, 30)[29], 0.5f);
}

TEST(Mixer, APileUpIsLimitedRatherThanWrapped) {
    Engine::Mixer mixer(Rate);
    // The cap of 8 keeps every voice from being stolen, so the raw sum is 8 * 0.9 = 7.2, far over
    // full scale.
    const auto loud = MakeSound({.Frames = 100, .Level = 0.9f, .MaxVoices = 8});
    for (int i = 0; i < 8; ++i) {
        mixer.Play(loud, 1.0f, 1.0f);
    }
    const std::vector<float> out = MixFrames(mixer, 50);
    EXPECT_FLOAT_EQ(Peak(out), 1.0f);
}

TEST(Mixer, NothingToPlayGivesNoVoice) {
    Engine::Mixer mixer(Rate);
    EXPECT_EQ(mixer.Play(nullptr, 1.0f, 1.0f), 0u);
    auto empty = std::make_shared<Engine::Sound>();
    EXPECT_EQ(mixer.Play(empty, 1.0f, 1.0f), 0u);
    // At pitch 0 a voice would never advance or end, so the mixer refuses it with id 0, as it does
    // a null sound or one without a wave.
    EXPECT_EQ(mixer.Play(MakeSound({}), 1.0f, 0.0f), 0u);
    mixer.Stop(12345, 0.1f);  // unknown voices are ignored
    EXPECT_EQ(mixer.VoiceCount(), 0);
}

}  // namespace
