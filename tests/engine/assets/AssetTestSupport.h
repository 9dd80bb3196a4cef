#pragma once
// Small components, a record and a content directory builder shared by the asset tests.

#include "engine/assets/AssetSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/TestWorld.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace AssetTests {

enum class Mode : std::int32_t { Idle = 0, Rolling = 1, Finished = 2 };
inline constexpr std::array<Engine::EnumName, 3> ModeNames{{{"Idle", 0}, {"Rolling", 1}, {"Finished", 2}}};
inline std::span<const Engine::EnumName> EnumNamesOf(Mode) {
    return ModeNames;
}

// A small authored record inside a component.
struct Tuning {
    float Speed = 1.0f;
    std::vector<std::int32_t> Frames;
    void VisitFields(Engine::FieldVisitor& v) {
        v.Field("Speed", Speed);
        v.Field("Frames", Frames);
    }
};

class Partner;

// Every kind of field, each with a default that no fixture uses.
class Roller final : public Engine::Component {
public:
    bool Flag = false;
    std::int32_t _startFrame = 7;
    float Weight = 0.25f;
    std::string Label = "default";
    Engine::Vec2 Size{9, 9};
    Engine::Vec3 Offset{9, 9, 9};
    Engine::Vec4 Extra{9, 9, 9, 9};
    Engine::Quat Turn{1, 0, 0, 0};
    Engine::Color Tint{0.5f, 0.5f, 0.5f, 0.5f};
    Engine::Rect Area{9, 9, 9, 9};
    Engine::Curve Ease;
    Mode State = Mode::Idle;
    Engine::Ref<Engine::SceneObject> Target;
    Engine::Ref<Partner> Buddy;
    std::vector<Engine::Ref<Engine::SceneObject>> Points;
    std::vector<float> Weights;
    Tuning Settings;
    std::vector<Tuning> Stages;
    Engine::AssetRef<Engine::Template> Prefab;

    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("Flag", Flag);
        v.Field("_startFrame", _startFrame);
        v.Field("Weight", Weight);
        v.Field("Label", Label);
        v.Field("Size", Size);
        v.Field("Offset", Offset);
        v.Field("Extra", Extra);
        v.Field("Turn", Turn);
        v.Field("Tint", Tint);
        v.Field("Area", Area);
        v.Field("Ease", Ease);
        v.Field("State", State);
        v.Field("Target", Target);
        v.Field("Buddy", Buddy);
        v.Field("Points", Points);
        v.Field("Weights", Weights);
        v.Field("Settings", Settings);
        v.Field("Stages", Stages);
        v.Field("Prefab", Prefab);
    }
};

// Writes down the order of hooks and what it had been given before its first hook.
class Partner final : public Engine::Component {
public:
    inline static std::vector<std::string>* Journal = nullptr;
    std::string Injected;         // set by an injection step, not authored
    std::string InjectedAtAwake;  // what Injected held when Awake ran
    Engine::Ref<Roller> Owner;

    void VisitFields(Engine::FieldVisitor& v) override { v.Field("Owner", Owner); }
    void Awake() override {
        InjectedAtAwake = Injected;
        if (Journal != nullptr) {
            Journal->push_back("Awake " + GetObject().Name());
        }
    }
    void OnEnable() override {
        if (Journal != nullptr) {
            Journal->push_back("OnEnable " + GetObject().Name());
        }
    }
};

// A required field of each kind that can be left unset.
class Keeper final : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> Target;
    std::vector<Engine::Ref<Engine::SceneObject>> Points;
    std::string Label;
    Engine::AssetRef<Engine::Template> Prefab;
    Tuning Settings;  // optional itself

    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("Target", Target, Engine::Required);
        v.Field("Points", Points, Engine::Required);
        v.Field("Label", Label, Engine::Required);
        v.Field("Prefab", Prefab, Engine::Required);
        v.Field("Settings", Settings);
    }
};

// A typed data record, as the game's static data are.
struct SpeedRecord {
    float AnimatorSpeed = 1.0f;
    std::string NameAnimRolling;
    std::vector<std::int32_t> LevelsWithTutorial;
    Engine::AssetRef<Engine::Template> Prefab;
    void VisitFields(Engine::FieldVisitor& v) {
        v.Field("AnimatorSpeed", AnimatorSpeed);
        v.Field("NameAnimRolling", NameAnimRolling);
        v.Field("LevelsWithTutorial", LevelsWithTutorial);
        v.Field("Prefab", Prefab);
    }
};

inline void RegisterTestTypes(Engine::World& world) {
    world.Components().Register<Roller>("Roller");
    world.Components().Register<Partner>("Partner");
    world.Components().Register<Keeper>("Keeper");
}

using Testing::ContentBuilder;

// Steps frames (letting the worker run) until done() holds; false after about five seconds.
inline bool StepUntil(Testing::TestWorld& tw, const std::function<bool()>& done) {
    return tw.StepUntil(done);
}

}  // namespace AssetTests
