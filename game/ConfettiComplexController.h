#pragma once
// A confetti burst in four parts: a common effect at once, then three bursts at staggered delays,
// each counted from the moment the burst starts. It starts on ActivateConfetti(), or every time
// the component is enabled when _activateOnEnable is set.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class ParticleEffect;
template <class T>
class ComponentType;
}  // namespace Engine

class ConfettiComplexController final : public Engine::Component {
public:
    static void DescribeType(Engine::ComponentType<ConfettiComplexController>& type);

    // Switches this object on, plays the common effect and schedules the three bursts.
    void ActivateConfetti();
    void FirstExplose();
    void SecondExplose();
    void ThirdExplose();

    void OnEnable() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    static void Play(const Engine::Ref<Engine::ParticleEffect>& effect);

    Engine::Ref<Engine::ParticleEffect> _common;
    Engine::Ref<Engine::ParticleEffect> _firstExplose;
    Engine::Ref<Engine::ParticleEffect> _secondExplose;
    Engine::Ref<Engine::ParticleEffect> _thirdExplose;
    float _delayFirstExplose = 0.2f;
    float _delaySecondExplose = 0.3f;
    float _delayThirdExplose = 0.4f;
    bool _activateOnEnable = false;
    bool _switchingOn = false;
};
