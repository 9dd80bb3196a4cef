// A roll's sounds on the rolls of the contact tests: what plays on a tap, and the rustle that
// must stop the moment the roll stops going forwards.

#include "Gameplay/BaseToiletRoll/ToiletRollSounds.h"
#include "engine/audio/AudioSystem.h"
#include "tests/game/Gameplay/BaseToiletRoll/RollFixture.h"

namespace {

using Gameplay::BaseToiletRoll::ToiletRollSounds;

// One second of a flat wave; the rustle loops.
std::shared_ptr<const Engine::Sound> MakeSound(bool loop) {
    auto sound = std::make_shared<Engine::Sound>();
    sound->Clip.Asset = std::make_shared<const Engine::Wave>(1000, std::vector<float>(1000, 0.25f));
    sound->Loop = loop;
    return sound;
}

// Sets AssetRef<Sound> fields by name, as a template does.
class SoundSetter final : public Engine::IgnoringFieldVisitor {
public:
    std::map<std::string, std::shared_ptr<const Engine::Sound>, std::less<>> Sounds;
    void Asset(std::string_view name, Engine::AssetSlot& slot) override {
        if (auto it = Sounds.find(name); it != Sounds.end()) {
            slot.Assign(it->second, typeid(Engine::Sound));
        }
    }
};

class RollSounds : public RollTesting::RollFixture {
protected:
    std::shared_ptr<const Engine::Sound> Tap = MakeSound(false), Rustle = MakeSound(true),
                                         Thud = MakeSound(false), Wiggle = MakeSound(false);
    Engine::AudioSystem* Audio = nullptr;
    std::unique_ptr<RollTesting::RollRig> Low, High;
    ToiletRollSounds* LowSounds = nullptr;
    ToiletRollSounds* HighSounds = nullptr;

    ToiletRollSounds& Give(RollTesting::RollRig& rig) {
        auto& sounds = rig.Roll->GetObject().AddComponent<ToiletRollSounds>();
        SoundSetter setter;
        setter.Sounds = {{"_tap", Tap}, {"_unroll", Rustle}, {"_backUp", Thud}, {"_blocked", Wiggle}};
        sounds.VisitFields(setter);
        return sounds;
    }
    // Low at height 0 runs along +z into High, 0.5 higher and 3 units ahead.
    void Build() {
        Audio = &Engine::AudioSystem::Of(W.World());
        Low = Add({.Name = "Low", .Position = {0, 0, 0}});
        High = Add({.Name = "High", .Position = {0, 0.5f, 3}});
        LowSounds = &Give(*Low);
        HighSounds = &Give(*High);
        Begin();
    }
    int Voices(const std::shared_ptr<const Engine::Sound>& sound) {
        return Audio->GetMixer().ActiveVoices(*sound);
    }
    // A tap as the input handler gives it: through the roll's main volume.
    void TapRoll(RollTesting::RollRig& rig) {
        rig.Main->GetObject().GetComponent<Gameplay::BaseToiletRoll::ToiletRollCollider>()->ClickHandler();
        W.Step();
    }
};

TEST_F(RollSounds, ATapSoundsAndTheRustleStopsWhenTheRollIsSentBack) {
    Build();
    TapRoll(*Low);
    EXPECT_EQ(Voices(Tap), 1);
    EXPECT_TRUE(LowSounds->IsRustling());
    EXPECT_EQ(Voices(Rustle), 1);
    TapRoll(*Low);
    EXPECT_TRUE(Low->Reverse());
    EXPECT_FALSE(LowSounds->IsRustling());
    EXPECT_EQ(Voices(Rustle), 0) << "fading out, no longer counted";
    EXPECT_EQ(Voices(Tap), 2);
}

TEST_F(RollSounds, ABackUpStopsTheRustleWithAThudAndTheHigherRollWiggles) {
    Build();
    TapRoll(*Low);
    ASSERT_TRUE(StepUntil([&] { return Low->Impacts > 0; }, 300));
    EXPECT_FALSE(LowSounds->IsRustling());
    EXPECT_EQ(Voices(Thud), 1);
    EXPECT_EQ(Voices(Wiggle), 1);
    EXPECT_FALSE(HighSounds->IsRustling());
    W.Step(60);
    EXPECT_EQ(Low->Impacts, 1);
    EXPECT_EQ(Voices(Rustle), 0);
}

TEST_F(RollSounds, ARollThatIgnoresClicksMakesNoTapAndNoThud) {
    Build();
    Low->Roll->ClickHandler();
    W.Step();
    Low->Roll->SetIsActiveClick(false);
    TapRoll(*Low);
    EXPECT_EQ(Voices(Tap), 0);
    W.Step(90);  // past the moment it reaches the higher roll, which it ignores
    EXPECT_EQ(Low->Impacts, 0);
    EXPECT_TRUE(Low->Roll->IsRolling()) << "it rolls on into the higher roll";
    EXPECT_TRUE(LowSounds->IsRustling());
    EXPECT_EQ(Voices(Thud), 0);
    EXPECT_EQ(Voices(Wiggle), 0);
}

TEST_F(RollSounds, AFinishedRollFallsSilentAndALevelTornDownLeavesNoRustle) {
    Build();
    TapRoll(*High);
    ASSERT_TRUE(StepUntil([&] { return High->Roll->IsFinish(); }, 600));
    W.Step();
    EXPECT_FALSE(HighSounds->IsRustling());
    TapRoll(*Low);
    ASSERT_TRUE(LowSounds->IsRustling());
    W->Destroy(*Level);
    W.Step(2);
    EXPECT_EQ(Voices(Rustle), 0);
    W.StepSeconds(1.2f);  // the one-shots (a second long here) have ended too
    EXPECT_EQ(Audio->GetMixer().VoiceCount(), 0);
}

}  // namespace
