// The four-part confetti: the common effect at once, three bursts at their delays from the start,
// on every enabling when asked to, and only on ActivateConfetti otherwise.

#include "ConfettiComplexController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleEffect.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Every effect sends one long-lived scrap per play, so its particle count is how often it played.
struct Confetti {
    Testing::TestWorld Tw{0.05f};
    Engine::SceneObject* Object = nullptr;
    ConfettiComplexController* Controller = nullptr;
    std::array<Engine::ParticleEffect*, 4> Effects{};  // common, first, second, third

    explicit Confetti(bool activateOnEnable) {
        // The bursts are invoked by method name, which the type's registration makes known.
        Tw->Components().Register<ConfettiComplexController>("ConfettiComplexController");
        auto detached = Engine::World::CreateDetached("Confetti");
        Testing::FieldSetter fields;
        const char* names[] = {"_common", "_firstExplose", "_secondExplose", "_thirdExplose"};
        for (std::size_t i = 0; i < Effects.size(); ++i) {
            Engine::SceneObject& child = detached->CreateChild(names[i]);
            auto& effect = child.AddComponent<Engine::ParticleEffect>();
            effect.SetBursts({{0.0f, 1}});
            effect.SetEmissionRate(0.0f);
            effect.SetStartLifetime({100.0f, 100.0f});
            Effects[i] = &effect;
            fields.Set(names[i], &effect);
        }
        auto& controller = detached->AddComponent<ConfettiComplexController>();
        fields.Set("_activateOnEnable", activateOnEnable).ApplyTo(controller);
        Controller = &controller;
        detached->SetActive(false);
        Object = &Tw->Attach(std::move(detached));
    }

    // How often common, first, second and third have played.
    std::array<std::size_t, 4> Plays() const {
        return {Effects[0]->ParticleCount(), Effects[1]->ParticleCount(), Effects[2]->ParticleCount(),
                Effects[3]->ParticleCount()};
    }
    using Counts = std::array<std::size_t, 4>;
};

TEST(ConfettiComplexController, EachEnablingPlaysTheCommonEffectAndSchedulesItsOwnBursts) {
    Confetti c(/*activateOnEnable=*/true);
    EXPECT_EQ(c.Plays(), (Confetti::Counts{0, 0, 0, 0})) << "switched off: nothing yet";
    c.Object->SetActive(true);
    EXPECT_EQ(c.Plays(), (Confetti::Counts{1, 0, 0, 0})) << "the common effect goes at once";
    c.Tw.Step(2);  // 0.1 s
    c.Object->SetActive(false);
    c.Object->SetActive(true);
    EXPECT_EQ(c.Plays(), (Confetti::Counts{2, 0, 0, 0}));
    c.Tw.Step(3);  // 0.25 s: the first enabling's first burst (0.2) is out, the second's (0.3) not
    EXPECT_EQ(c.Plays(), (Confetti::Counts{2, 1, 0, 0}));
    c.Tw.Step(2);  // 0.35 s
    EXPECT_EQ(c.Plays(), (Confetti::Counts{2, 2, 1, 0}));
    c.Tw.Step(10);  // 0.85 s
    EXPECT_EQ(c.Plays(), (Confetti::Counts{2, 2, 2, 2})) << "nothing repeats beyond the two enablings";
}

TEST(ConfettiComplexController, WithoutActivateOnEnableOnlyActivateConfettiStartsIt) {
    Confetti c(/*activateOnEnable=*/false);
    c.Object->SetActive(true);
    c.Tw.Step(20);
    EXPECT_EQ(c.Plays(), (Confetti::Counts{0, 0, 0, 0}));
    c.Controller->ActivateConfetti();
    EXPECT_EQ(c.Plays(), (Confetti::Counts{1, 0, 0, 0}));
    c.Tw.Step(5);  // 0.25 s
    EXPECT_EQ(c.Plays(), (Confetti::Counts{1, 1, 0, 0}));
    c.Tw.Step(4);  // 0.45 s
    EXPECT_EQ(c.Plays(), (Confetti::Counts{1, 1, 1, 1}));
}

TEST(ConfettiComplexController, ActivatingASwitchedOffObjectSwitchesItOnAndBurstsOnce) {
    // With activate-on-enable, switching the object on runs OnEnable inside ActivateConfetti: the
    // burst must still go off once.
    for (bool activateOnEnable : {false, true}) {
        Confetti c(activateOnEnable);
        c.Controller->ActivateConfetti();
        EXPECT_TRUE(c.Object->ActiveSelf());
        c.Tw.Step(20);
        EXPECT_EQ(c.Plays(), (Confetti::Counts{1, 1, 1, 1})) << "activate on enable: " << activateOnEnable;
    }
}

}  // namespace
