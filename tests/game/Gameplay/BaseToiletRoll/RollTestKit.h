/*
 * Builds whole rolls without any level asset, so a test can tap them, step the world and read the
 * result. MakeRoll creates the objects and components, fills their authored fields through
 * FieldSetter, then constructs the animation and the roll with FakeStaticData. It returns a
 * RollRig whose pointers reach into the scene and whose counters are fed by the roll's own
 * callbacks. The rig has to stay alive while its roll can still raise those callbacks, since they
 * write through its address. FakeGameController stands at the other end and records wins and
 * coins.
 */
#pragma once
// Rolls built in code for the gameplay tests: a fake level controller, fake static data, and a
// roll rig with the same hierarchy the generated levels use (root, "Model" with the main volume,
// "Coin" with a hidden disc).

#include "Gameplay/BaseToiletRoll/Coin.h"
#include "Gameplay/BaseToiletRoll/ToiletRoll.h"
#include "Gameplay/BaseToiletRoll/ToiletRollAnimation.h"
#include "Gameplay/BaseToiletRoll/ToiletRollCollider.h"
#include "Gameplay/BaseToiletRoll/ToiletRollsController.h"
#include "Gameplay/Interface/IGameController.h"
#include "Services/StaticData/IStaticDataService.h"
#include "engine/animation/AnimationParsing.h"
#include "engine/animation/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace RollTesting {

// Sets authored fields by name through a type's own field description, as content does.
class FieldSetter final : public Engine::IgnoringFieldVisitor {
public:
    using Item = std::variant<std::int32_t, float, Engine::Trackable*, std::vector<Engine::Trackable*>>;
    // The transparent comparator lets find take a string_view directly. Fields whose name is not
    // in the map keep their value, and a key that matches no field has no effect.
    std::map<std::string, Item, std::less<>> Values;

    template <class C>
    static void Apply(C& component, std::map<std::string, Item, std::less<>> values) {
        FieldSetter s;
        s.Values = std::move(values);
        component.VisitFields(s);
    }

    // Take reads the variant by the field's exact type, so an int field needs a std::int32_t item
    // and a float field a float one.
    void Value(std::string_view n, std::int32_t& v) override { Take(n, v); }
    void Value(std::string_view n, float& v) override { Take(n, v); }
    // The item must be held as a Trackable pointer; std::get throws std::bad_variant_access if the
    // map holds another type under this name.
    void Reference(std::string_view n, Engine::RefSlot& slot) override {
        if (auto it = Values.find(n); it != Values.end()) {
            slot.Assign(std::get<Engine::Trackable*>(it->second));
        }
    }
    // Resizes the field to the list's length, then fills each element with a throwaway setter that
    // knows a single value. A name missing from the map leaves the array untouched, while an empty
    // list resizes it to zero.
    void Array(std::string_view n, Engine::ArraySlot& slot) override {
        auto it = Values.find(n);
        if (it == Values.end()) {
            return;
        }
        const auto list = std::get<std::vector<Engine::Trackable*>>(it->second);
        slot.Resize(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            FieldSetter one;
            // The key must equal the element name passed to VisitElement on the next line, or the
            // lookup in Reference finds nothing and the element is not assigned.
            one.Values.emplace("item", list[i]);
            slot.VisitElement(i, "item", one);
        }
    }

private:
    // No conversion happens here: writing 1 instead of 1.0f for a float field stores an int32_t,
    // and std::get<float> then throws.
    template <class T>
    void Take(std::string_view n, T& v) {
        if (auto it = Values.find(n); it != Values.end()) {
            v = std::get<T>(it->second);
        }
    }
};

class FakeStaticData final : public Services::StaticData::IStaticDataService {
public:
    // The 3 and 4 reappear in the finish test as a velocity of 3 backwards and 4 upwards on a 1 kg
    // body. "Rolling" has to match the clip name in RollController, or the roll finds no clip and
    // rests at its start.
    std::shared_ptr<::StaticData::ToiletRoll::StaticDataToiletRollAnimationSettings> Settings =
        std::make_shared<::StaticData::ToiletRoll::StaticDataToiletRollAnimationSettings>(
            ::StaticData::ToiletRoll::StaticDataToiletRollAnimationSettings{1.0f, 3.0f, 4.0f, "Rolling"});

    Engine::Task<void> LoadAsync() override { co_return; }
    // Scenes and levels are empty pointers; only the roll animation settings hold data.
    std::shared_ptr<const ::StaticData::Infrastructure::StaticDataScenes> Scenes() const override {
        return {};
    }
    std::shared_ptr<const ::StaticData::Infrastructure::StaticDataLevels> DataLevels() const override {
        return {};
    }
    std::shared_ptr<const ::StaticData::ToiletRoll::StaticDataToiletRollAnimationSettings>
    DataToiletRollAnimationSettings() const override {
        return Settings;
    }
};

// Counts what the rolls ask of the level.
class FakeGameController final : public Engine::Component, public Gameplay::Interface::IGameController {
public:
    int WinCalls = 0;
    int Coins = 0;
    // Stays at -1 until the first win, which tells "no win yet" apart from a win with no coins
    // paid.
    int CoinsAtFirstWin = -1;
    std::function<void()> OnWin;

    Engine::SceneObject& GameObject() override { return GetObject(); }
    Engine::SceneObject& Canvas() override { return GetObject(); }
    void Construct(Infrastructure::Factory::Interface::IMainGameplayFactory&,
                   Services::PersistentProgress::IPersistentProgressService&, std::int32_t) override {}
    void Win() override {
        // The snapshot is taken on the first call only and before OnWin runs, so it shows whether
        // the last roll's coin was paid ahead of the win.
        if (++WinCalls == 1) {
            CoinsAtFirstWin = Coins;
        }
        if (OnWin) {
            OnWin();
        }
    }
    void AddCoin(std::int32_t amount) override { Coins += amount; }
};

// A 2.5 s clip at 30 frames per second (75 frames) that moves "Model" 5 units forwards.
inline std::shared_ptr<const Engine::AnimationController> RollController(const char* clipName = "Rolling") {
    // The two keys give z = 2 per second, so frame 15 of 75 is 0.5 s and z = 1. Both states play
    // the same clip, one at speed -1, which is how a roll turns round without a second clip.
    // clipName changes the clip but not the state names, so a test can have the states without a
    // clip called "Rolling".
    const nlohmann::json j = {
        {"clips",
         {{{"name", clipName},
           {"length", 2.5},
           {"frameRate", 30},
           {"curves",
            {{{"path", "Model"},
              {"property", "localPosition.z"},
              {"keys", {{{"time", 0}, {"value", 0}}, {{"time", 2.5}, {"value", 5}}}}}}}}}},
        {"layers",
         {{{"name", "Base Layer"},
           {"states",
            {{{"name", "Rolling"}, {"clip", clipName}, {"speed", 1}},
             {{"name", "Rolling reverse"}, {"clip", clipName}, {"speed", -1}}}}}}}};
    return std::make_shared<const Engine::AnimationController>(
        Engine::ParseAnimationController(j, "test roll"));
}

// The pointers do not own anything: they are valid only while the roll's objects are alive in the
// scene.
struct RollRig {
    Gameplay::BaseToiletRoll::ToiletRollBase* Roll = nullptr;
    Gameplay::BaseToiletRoll::ToiletRollAnimation* Animation = nullptr;
    Engine::Animator* Animator = nullptr;
    Engine::RigidBody* Body = nullptr;
    Engine::BoxCollider* Main = nullptr;
    Engine::BoxCollider* Extra = nullptr;
    Engine::SceneObject* Model = nullptr;
    Engine::SceneObject* CoinModel = nullptr;
    // Counts every OnClick, including the one a back-step raises, so a tap followed by a contact
    // gives 2.
    int Clicks = 0;
    int Impacts = 0;

    Engine::AnimatorStateInfo State() const { return Animator->GetCurrentStateInfo(0); }
    bool Reverse() const { return State().IsName("Rolling reverse"); }
    // Where the roll shows on its clip, whichever state plays.
    float ForwardPosition() const {
        // Both states count their time upwards, so the reverse state at 0.8 shows the pose at 1 -
        // 0.8 = 0.2. The result is not clamped: a reverse state that has run to 1.02 gives -0.02.
        const auto s = State();
        return s.IsName("Rolling") ? s.NormalizedTime : 1.0f - s.NormalizedTime;
    }
};

// Where and how MakeRoll sets a roll up.
struct RollSetup {
    std::string Name = "Roll";
    Engine::Vec3 Position{0.0f};  // y is the roll's resting level
    float Yaw = 0.0f;
    std::int32_t StartFrame = 0;
    // A name other than "Rolling" builds a roll whose states exist but whose clip is not found.
    const char* ClipName = "Rolling";
};

// A roll under parent with a 1 x 1 x 1 trigger box on "Model" (the main volume) and a small
// second volume, as authored levels have. RollType is the kind of roll (ToiletRoll by default).
template <class RollType = Gameplay::BaseToiletRoll::ToiletRoll>
std::unique_ptr<RollRig> MakeRoll(Engine::SceneObject& parent, FakeStaticData& data, const RollSetup& setup) {
    // Held on the heap so that its address stays the same when the pointer is returned or moved;
    // the callbacks below depend on that.
    auto rig = std::make_unique<RollRig>();
    Engine::SceneObject& root = parent.CreateChild(setup.Name);
    root.GetTransform().SetLocalPosition(setup.Position);
    root.GetTransform().SetLocalEulerAngles({0.0f, setup.Yaw, 0.0f});
    rig->Body = &root.AddComponent<Engine::RigidBody>();
    // The body starts kinematic, so the clip alone moves the roll; the finish test checks that
    // this is switched off when the roll is thrown.
    rig->Body->SetIsKinematic(true);
    rig->Animator = &root.AddComponent<Engine::Animator>();
    rig->Animator->SetController(RollController(setup.ClipName));
    rig->Animation = &root.AddComponent<Gameplay::BaseToiletRoll::ToiletRollAnimation>();
    rig->Roll = &root.AddComponent<RollType>();

    Engine::SceneObject& model = root.CreateChild("Model");
    rig->Model = &model;
    rig->Main = &model.AddComponent<Engine::BoxCollider>();
    // Half a unit up puts the 1-unit box between y = 0 and y = 1, so the roll's Position.y is the
    // bottom of its volume. Rolls at heights 0 and 0.5 therefore still overlap vertically and can
    // touch.
    rig->Main->SetCenter({0.0f, 0.5f, 0.0f});
    rig->Main->SetIsTrigger(true);
    model.AddComponent<Gameplay::BaseToiletRoll::ToiletRollCollider>();
    Engine::SceneObject& handle = model.CreateChild("Handle");
    rig->Extra = &handle.AddComponent<Engine::BoxCollider>();
    rig->Extra->SetSize(Engine::Vec3(0.2f));
    rig->Extra->SetIsTrigger(true);
    handle.AddComponent<Gameplay::BaseToiletRoll::ToiletRollCollider>();

    Engine::SceneObject& coinObject = root.CreateChild("Coin");
    coinObject.GetTransform().SetLocalPosition({0.0f, 1.5f, 0.0f});
    auto& coin = coinObject.AddComponent<Gameplay::BaseToiletRoll::Coin>();
    Engine::SceneObject& disc = coinObject.CreateChild("Disc");
    // Hidden at first, so an active disc later proves that the coin was played.
    disc.SetActive(false);
    rig->CoinModel = &disc;
    FieldSetter::Apply(coin, {{"_model", &disc}});

    // All references are set before either Construct call below, so both run on a fully wired
    // roll.
    FieldSetter::Apply(*rig->Animation, {{"_animator", rig->Animator}, {"_startFrame", setup.StartFrame}});
    FieldSetter::Apply(*rig->Roll, {{"_animation", rig->Animation},
                                    {"_rigidbody", rig->Body},
                                    {"_coin", &coin},
                                    {"_colliders", std::vector<Engine::Trackable*>{rig->Main, rig->Extra}}});
    rig->Animation->Construct(data);
    rig->Roll->Construct(data);
    // The lambdas capture the raw pointer because the local unique_ptr is gone after the return,
    // while the rig it points to lives on.
    RollRig* raw = rig.get();
    rig->Roll->OnClick.Subscribe([raw] { ++raw->Clicks; });
    // Takes the place of the platform's haptics, so impacts can be counted without a haptics
    // module. A test that wants the real path sets an empty function again.
    rig->Roll->SetMediumImpact([raw] { ++raw->Impacts; });
    return rig;
}

}  // namespace RollTesting
