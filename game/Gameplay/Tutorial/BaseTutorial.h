#pragma once
// A tutorial of a level: an ordered list of steps run one after another. It starts by itself when
// the level is built (the first step starts when the tutorial wakes) and each step, when it
// finishes, asks for the next. Nothing outside the level refers to it; rebuilding the level
// starts it again from the first step.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace Gameplay::Tutorial::Steps {
class BaseStepTutorial;
}

namespace Gameplay::Tutorial {

class BaseTutorial : public Engine::Component {
public:
    // Gives every step its back-reference, then starts the first step. The content reader refuses
    // a tutorial without steps; one built without any is logged with its object's name and
    // blocks nothing.
    void Awake() override;

    // Called by a step when it finishes: the next step starts at once, in the same call.
    void NextStep();

    // Index of the running step; equals StepCount() once the last step has finished.
    std::int32_t CurrentStep() const { return _currentStep; }
    std::int32_t StepCount() const { return static_cast<std::int32_t>(_steps.size()); }
    bool IsOver() const { return _currentStep >= StepCount(); }
    // The running step, or nullptr once the tutorial is over.
    Steps::BaseStepTutorial* CurrentStepTutorial() const;
    const std::vector<Engine::Ref<Steps::BaseStepTutorial>>& StepList() const { return _steps; }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    BaseTutorial() = default;

private:
    void StartStep(std::int32_t index);

    std::vector<Engine::Ref<Steps::BaseStepTutorial>> _steps;
    std::int32_t _currentStep = 0;
};

}  // namespace Gameplay::Tutorial
