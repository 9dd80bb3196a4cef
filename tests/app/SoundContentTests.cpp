// The game's own sounds, played headless with no device, and the content check's view of sounds.

#include "app/ContentCheck.h"
#include "app/GameSetup.h"
#include "engine/assets/AssetSystem.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// Reads the addresses straight from the catalog rather than through the asset system, so a sound
// the game cannot load is still listed and then fails in the test.
std::vector<std::string> SoundAddresses(const std::filesystem::path& content) {
    std::ifstream in(content / "catalog.json");
    const nlohmann::json catalog = nlohmann::json::parse(in);
    std::vector<std::string> out;
    for (const auto& entry : catalog["assets"]) {
        if (entry["type"] == "Sound") {
            out.push_back(entry["address"]);
        }
    }
    return out;
}

// Every sound of the content, each on its own: it loads, it is heard, it does not clip, a
// one-shot ends about when its wave does and a loop keeps going.
TEST(SoundContent, EverySoundPlaysHeadlessWithoutADevice) {
    Testing::TestWorld tw;
    tw->GetApplication().SetContentPath(Testing::ContentDir());
    Engine::AssetSystem& assets = Engine::AssetSystem::AddTo(tw.World());
    App::GameSetup::RegisterTypes(tw.World(), assets);
    Engine::AudioSystem& audio = Engine::AudioSystem::Of(tw.World());
    std::vector<float> heard;
    audio.SetRecorder([&](std::span<const float> s) { heard.insert(heard.end(), s.begin(), s.end()); });

    const std::vector<std::string> addresses = SoundAddresses(Testing::ContentDir());
    // A catalog with too few sounds, or none, would otherwise let the loop below pass while
    // playing little or nothing.
    ASSERT_GE(addresses.size(), 9u);
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        auto handle = assets.Load<Engine::Sound>(address);
        // The cap turns a load that does not end into a failure of the assertion below instead of
        // a hang.
        for (int i = 0; i < 500 && !handle.IsDone(); ++i) {
            assets.WaitForWorker();
            tw.Step();
        }
        ASSERT_TRUE(handle.IsDone() && !handle.Failed()) << handle.Error();
        const Engine::Sound& sound = *handle.Result();
        // Drops what was recorded during the load and for earlier sounds, so the peak and the rms
        // belong to this sound alone.
        heard.clear();
        const Engine::VoiceId voice = audio.Play(handle.Result());
        const float seconds = sound.Clip->Seconds();
        tw.StepSeconds(seconds * 0.5f);
        EXPECT_TRUE(audio.IsPlaying(voice));
        // The lowest pitch a play may pick makes the longest sound.
        tw.StepSeconds(seconds / (1.0f - sound.PitchVariation) - seconds * 0.5f + 0.05f);
        // With a 2 s clip and a variation of 0.1 the lowest pitch is 0.9 and the longest play 2 /
        // 0.9 = 2.22 s; the two steps together reach 2.27 s, so only a loop may still sound.
        EXPECT_EQ(audio.IsPlaying(voice), sound.Loop)
            << (sound.Loop ? "a loop stopped" : "a one-shot went on");
        // A loop left running would sound into the next address's recording.
        audio.Stop(voice, 0.0f);
        tw.Step();

        float peak = 0.0f;
        double energy = 0.0;
        for (const float s : heard) {
            peak = std::max(peak, std::abs(s));
            energy += static_cast<double>(s) * s;
        }
        // The 1 keeps an empty recording from dividing by zero; its rms is then 0 and fails the
        // check below.
        const double rms = std::sqrt(energy / static_cast<double>(std::max<std::size_t>(1, heard.size())));
        EXPECT_GT(peak, 0.1f) << "too quiet to hear";
        EXPECT_LT(peak, 0.99f) << "clips";
        // Catches what the peak lets through: one click of 0.5 in 48000 otherwise silent samples
        // has an rms of only 0.0023.
        EXPECT_GT(rms, 0.003) << "close to silence";
    }
}

// Plants two faults: the prefab names an address the catalog lacks, and the sound's clip is in the
// catalog but its wave is not written to disk.
TEST(SoundContent, TheCheckReportsASoundNameWithNoFile) {
    Testing::TestWorld tw;
    const std::filesystem::path content = tw.TempDir();
    std::filesystem::create_directories(content / "Sounds");
    std::ofstream(content / "catalog.json") << R"({"assets": [
        {"address": "Radio.prefab", "file": "Radio.prefab.json", "type": "Template", "id": "1"},
        {"address": "Sounds/Hum", "file": "Sounds/Hum.sound.json", "type": "Sound", "id": "2"},
        {"address": "Sounds/Hum.wav", "file": "Sounds/Hum.wav", "type": "Wave", "id": "3"}
    ]})";
    std::ofstream(content / "Radio.prefab.json") << R"({"objects": [{"name": "Radio", "components": [
        {"type": "MusicPlayer", "_music": "Sounds/Gone"}]}]})";
    std::ofstream(content / "Sounds" / "Hum.sound.json") << R"({"clip": "Sounds/Hum.wav"})";
    std::ostringstream out;
    // One result stands for both faults, so the report text has to show that neither hid the
    // other.
    EXPECT_EQ(App::RunContentCheck(content, App::GameSetup::RegisterTypes, out), 1);
    const std::string report = out.str();
    EXPECT_NE(report.find("Radio.prefab.json: /objects/0/components/0/_music: no asset with address "
                          "'Sounds/Gone' in the catalog"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("Sounds/Hum.sound.json: /clip: asset 'Sounds/Hum.wav' cannot be loaded: "
                          "Sounds/Hum.wav: the file does not exist"),
              std::string::npos)
        << report;
}

}  // namespace
