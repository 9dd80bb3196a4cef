/*
 * Loads Sound assets from a temporary content folder and checks both the settings that arrive and
 * the errors for bad definitions. ContentBuilder writes the files and the catalog, AssetSystem
 * opens that folder, and StepUntil runs frames until the handle is done. The order matters: the
 * catalog is written before the AssetSystem is made, and the audio loaders are registered before
 * Load.
 */
#include "engine/assets/AssetSystem.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/Sound.h"
#include "engine/audio/WavFile.h"
#include "tests/engine/assets/AssetTestSupport.h"

#include <gtest/gtest.h>

namespace {

using AssetTests::ContentBuilder;
using AssetTests::StepUntil;

// Real WAV bytes from the engine's own writer: 80 frames at 8000 Hz, the figures the first test
// reads back through the loader.
const std::string Beep = Engine::WavFile::Write(Engine::Wave(8000, std::vector<float>(80, 0.25f)));

TEST(SoundLoad, ASoundComesWithItsWaveAndHowItPlays) {
    Testing::TestWorld tw;
    ContentBuilder(tw.TempDir())
        .Asset(
            "Sounds/Beep", "Sound", "Sounds/Beep.sound.json",
            R"({"clip": "Sounds/Beep.wav", "volume": 0.5, "pitchVariation": 0.05, "maxVoices": 2, "loop": true})")
        .Asset("Sounds/Beep.wav", "Wave", "Sounds/Beep.wav", Beep)
        .WriteCatalog();
    Engine::AssetSystem assets(tw.World(), tw.TempDir());
    Engine::RegisterAudioLoaders(assets);
    auto handle = assets.Load<Engine::Sound>("Sounds/Beep");
    // Loading completes while frames are stepped. The ASSERTs stop the test here, since Result is
    // dereferenced below and needs a load that finished without failing.
    ASSERT_TRUE(StepUntil(tw, [&] { return handle.IsDone(); }));
    ASSERT_FALSE(handle.Failed()) << handle.Error();
    const Engine::Sound& sound = *handle.Result();
    EXPECT_FLOAT_EQ(sound.Volume, 0.5f);
    EXPECT_FLOAT_EQ(sound.PitchVariation, 0.05f);
    EXPECT_EQ(sound.MaxVoices, 2);
    EXPECT_TRUE(sound.Loop);
    ASSERT_TRUE(sound.Clip);
    EXPECT_EQ(sound.Clip->SampleRate(), 8000);
    EXPECT_EQ(sound.Clip->FrameCount(), 80u);
}

TEST(SoundLoad, FaultsNameTheFileAndThePath) {
    struct Case {
        std::string Definition;
        bool WriteWave;
        std::string Message;
    };
    // Each definition breaks one rule. The first two differ in where the clip is lost: in one its
    // address is in the catalog but the file can't be read, in the other the catalog has no such
    // address.
    const Case cases[] = {
        {R"({"clip": "Sounds/Beep.wav"})", false,
         "Sounds/Beep.sound.json: /clip: asset 'Sounds/Beep.wav' cannot be loaded: Sounds/Beep.wav: the file "
         "does "
         "not exist"},
        {R"({"clip": "Sounds/Nope.wav"})", true,
         "Sounds/Beep.sound.json: /clip: no asset with address 'Sounds/Nope.wav' in the catalog"},
        {R"({"volume": 0.5})", true, "Sounds/Beep.sound.json: /clip: a sound needs the address of its wave"},
        {R"({"clip": "Sounds/Beep.wav", "volume": 3})", true,
         "Sounds/Beep.sound.json: /volume: expected a volume from 0 to 1"},
        {R"({"clip": "Sounds/Beep.wav", "maxVoices": 0})", true,
         "Sounds/Beep.sound.json: /maxVoices: expected at least 1 voice"},
        {R"({"clip": "Sounds/Beep.wav", "pitch": 2})", true, "Sounds/Beep.sound.json: /pitch: unknown field"},
        {R"(["Sounds/Beep.wav"])", true,
         "Sounds/Beep.sound.json: expected an object with the sound's clip and settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        // A new world and folder for each case, so no file or loaded asset carries over from the
        // one before.
        Testing::TestWorld tw;
        ContentBuilder content(tw.TempDir());
        content.Asset("Sounds/Beep", "Sound", "Sounds/Beep.sound.json", c.Definition)
            .Asset("Sounds/Beep.wav", "Wave", "Sounds/Beep.wav", c.WriteWave ? Beep : "")
            .WriteCatalog();
        Engine::AssetSystem assets(tw.World(), tw.TempDir());
        Engine::RegisterAudioLoaders(assets);
        auto handle = assets.Load<Engine::Sound>("Sounds/Beep");
        ASSERT_TRUE(StepUntil(tw, [&] { return handle.IsDone(); }));
        ASSERT_TRUE(handle.Failed());
        // Only the start of the cause is compared, so it may go on with more text. A cause shorter
        // than the message is compared whole and fails.
        EXPECT_EQ(handle.Cause().substr(0, c.Message.size()), c.Message) << handle.Cause();
    }
}

}  // namespace
