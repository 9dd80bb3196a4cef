#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "tests/engine/audio/AudioFixtures.h"
#include "tests/support/TestWorld.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using AudioTests::MakeSound;
using AudioTests::RefTo;

TEST(AudioSystem, WithoutADeviceTheFramesPumpTheMixer) {
    Testing::TestWorld tw;
    Engine::AudioSystem& audio = Engine::AudioSystem::Of(tw.World());
    std::size_t recorded = 0;
    float loudest = 0.0f;
    audio.SetRecorder([&](std::span<const float> samples) {
        recorded += samples.size();
        for (const float s : samples) {
            loudest = std::max(loudest, std::abs(s));
        }
    });
    // 0.25 s of sound at 1000 Hz.
    const Engine::VoiceId voice = audio.Play(RefTo(MakeSound({.Frames = 250})));
    tw.Step(12);  // 0.2 s
    EXPECT_TRUE(audio.IsPlaying(voice));
    tw.Step(6);
    EXPECT_FALSE(audio.IsPlaying(voice));
    // 18 frames of 1/60 s make 0.3 s, longer than the 0.25 s sound, so the recorder must also be
    // given the silence after it. The tolerance leaves room for rounding to whole samples.
    EXPECT_NEAR(static_cast<double>(recorded), 18.0 / 60.0 * Engine::AudioSystem::OutputRate, 2.0);
    EXPECT_FLOAT_EQ(loudest, 0.5f);
    EXPECT_FALSE(audio.HasDevice());
}

TEST(AudioSystem, EachPlayVariesThePitchWithinTheSoundsRange) {
    Testing::TestWorld tw;
    Engine::AudioSystem& audio = Engine::AudioSystem::Of(tw.World());
    std::size_t sounding = 0;
    audio.SetRecorder([&](std::span<const float> samples) {
        for (const float s : samples) {
            // The flat wave never touches zero, so counting the non-zero samples measures how long
            // the sound lasted and leaves out the silence behind it.
            sounding += s != 0.0f ? 1 : 0;
        }
    });
    // The pitch shows in how long the sound lasts: 0.1 s at pitch 1.
    const auto sound = MakeSound({.Frames = 100, .PitchVariation = 0.1f});
    std::vector<double> pitches;
    for (int i = 0; i < 12; ++i) {
        sounding = 0;
        audio.Play(sound);
        // 12 frames are 0.2 s, while the slowest play, at pitch 0.9, lasts about 0.111 s. Each
        // play is over before the next one resets the count.
        tw.Step(12);
        pitches.push_back(0.1 * Engine::AudioSystem::OutputRate / static_cast<double>(sounding));
    }
    const auto [low, high] = std::minmax_element(pitches.begin(), pitches.end());
    EXPECT_GE(*low, 0.9 - 0.005);
    EXPECT_LE(*high, 1.1 + 0.005);
    EXPECT_GT(*high - *low, 0.02) << "every play had the same pitch";
}

TEST(AudioSystem, MuteSwitchIsRaisedOnlyWhenItChanges) {
    Testing::TestWorld tw;
    Engine::AudioSystem& audio = Engine::AudioSystem::Of(tw.World());
    std::vector<bool> changes;
    audio.MutedChanged.Subscribe([&](bool muted) { changes.push_back(muted); });
    audio.SetMuted(true);
    // A repeat of the current state must raise nothing; the toggle then raises false, which leaves
    // two entries in the list.
    audio.SetMuted(true);
    audio.ToggleMuted();
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    audio.SetMuted(true);
    EXPECT_FLOAT_EQ(audio.GetMixer().MasterGain(), 0.0f);
}

TEST(AudioSystem, BackgroundPausesTheMusicAndForegroundBringsItBack) {
    Testing::TestWorld tw;
    Engine::AudioSystem& audio = Engine::AudioSystem::Of(tw.World());
    const auto music = RefTo(MakeSound({.Frames = 5000, .Loop = true}));
    audio.PlayMusic(music);
    EXPECT_EQ(audio.Music(), music.Get());
    // Of has to come first: it creates the system, and only an existing system can hear the
    // application's events.
    tw->GetApplication().WillEnterBackground.Raise();
    EXPECT_TRUE(audio.MusicPaused());
    tw->GetApplication().DidEnterForeground.Raise();
    EXPECT_FALSE(audio.MusicPaused());
    audio.StopMusic(0.0f);
    tw.Step();
    EXPECT_EQ(audio.Music(), nullptr);
}

TEST(AudioSystem, NoWorldAudioMeansSilenceNotAFault) {
    Testing::TestWorld tw;
    // Find only looks and Of creates, so this check and the PlayIn below must run before the call
    // to Of. Voice id 0 means that nothing plays.
    EXPECT_EQ(Engine::AudioSystem::Find(tw.World()), nullptr);
    EXPECT_EQ(Engine::AudioSystem::PlayIn(tw.World(), RefTo(MakeSound({}))), 0u);
    Engine::AudioSystem& audio = Engine::AudioSystem::Of(tw.World());
    EXPECT_EQ(audio.Play(Engine::AssetRef<Engine::Sound>{}), 0u);  // a template that names no sound
}

// SDL's driver is picked by SDL_AUDIODRIVER: "dummy" is a device that plays into nothing in real
// time, an unknown name is a machine without sound.
class DeviceTest : public ::testing::Test {
protected:
    // TearDown also runs when an ASSERT has left the test early, so the driver choice can't leak
    // into later tests.
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(DeviceTest, AMachineWithoutSoundPlaysSilentlyWithOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Testing::TestWorld tw;
    Engine::AudioSystem& audio = Engine::AudioSystem::Of(tw.World());
    EXPECT_FALSE(audio.OpenDevice());
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_EQ(tw.Log().CountContaining("No sound device"), 1u);
    EXPECT_TRUE(tw.Log().Contains("plays silently"));
    const Engine::VoiceId voice = audio.Play(RefTo(MakeSound({.Frames = 100})));
    tw.Step(10);
    EXPECT_FALSE(audio.IsPlaying(voice));  // pumped by the frames as before
}

TEST_F(DeviceTest, AnOpenDevicePullsTheMixerByItself) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Testing::TestWorld tw;
    Engine::AudioSystem& audio = Engine::AudioSystem::Of(tw.World());
    ASSERT_TRUE(audio.OpenDevice());
    EXPECT_TRUE(tw.Log().Contains("Sound on: dummy"));
    const Engine::VoiceId voice = audio.Play(RefTo(MakeSound({.Frames = 50})));
    // No frames are stepped: only SDL's audio thread can end the voice.
    for (int i = 0; i < 400 && audio.IsPlaying(voice); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(audio.IsPlaying(voice));
}

// Opening on a worker: the frames keep pumping until the device is there, then the device alone
// pulls; a machine without sound ends up exactly where OpenDevice leaves it.
struct BackgroundCase {
    const char* Driver;
    bool Opens;
    const char* LogLine;
};

class BackgroundOpenTest : public DeviceTest, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(BackgroundOpenTest, TheFrameThatFindsTheOutcomeTakesItOver) {
    const BackgroundCase c = GetParam();
    setenv("SDL_AUDIODRIVER", c.Driver, 1);
    Testing::TestWorld tw;
    Engine::AudioSystem& audio = Engine::AudioSystem::Of(tw.World());
    std::size_t pumped = 0;
    audio.SetRecorder([&](std::span<const float> samples) { pumped += samples.size(); });
    audio.OpenDeviceInBackground();
    audio.OpenDeviceInBackground();  // a second call while the first is under way changes nothing
    for (int i = 0; i < 400 && !tw.Log().Contains(c.LogLine); ++i) {
        tw.Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(tw.Log().CountContaining(c.LogLine), 1u);
    EXPECT_EQ(audio.HasDevice(), c.Opens);
    const std::size_t before = pumped;
    const Engine::VoiceId voice = audio.Play(RefTo(MakeSound({.Frames = 50})));
    if (c.Opens) {
        // No frames: only SDL's audio thread can end the voice, and the frames pump no more.
        for (int i = 0; i < 400 && audio.IsPlaying(voice); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        tw.Step(5);
        EXPECT_EQ(pumped, before);
    } else {
        tw.Step(10);
        EXPECT_GT(pumped, before);
    }
    EXPECT_FALSE(audio.IsPlaying(voice));
    EXPECT_EQ(audio.OpenDevice(), c.Opens);  // asking again gives the same answer
}

INSTANTIATE_TEST_SUITE_P(Drivers, BackgroundOpenTest,
                         ::testing::Values(BackgroundCase{"dummy", true, "Sound on: dummy"},
                                           BackgroundCase{"no-such-driver", false, "No sound device"}));

TEST_F(DeviceTest, AWorldThatEndsWhileTheDeviceOpensWaitsForItAndClosesIt) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (int i = 0; i < 3; ++i) {
        {
            Testing::TestWorld tw;
            Engine::AudioSystem::Of(tw.World()).OpenDeviceInBackground();
        }
        // A worker left running would open SDL's audio after the world closed it (and pull a
        // freed mixer).
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
}

}  // namespace
