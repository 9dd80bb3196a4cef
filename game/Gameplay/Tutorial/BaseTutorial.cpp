/*
 * Runs a list of steps by index: Awake starts the first, and each finishing step calls NextStep
 * until the index reaches the count.
 */
#include "Gameplay/Tutorial/BaseTutorial.h"

#include "Gameplay/Tutorial/Steps/BaseStepTutorial.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

#include <stdexcept>
#include <string>

namespace Gameplay::Tutorial {

void BaseTutorial::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_steps", _steps, Engine::Required);
}

void BaseTutorial::Awake() {
    // Every step gets its way back before step 0 starts, because a step may finish inside its own
    // start and the next one then runs at once.
    for (const auto& ref : _steps) {
        if (Steps::BaseStepTutorial* step = ref.Get()) {
            step->Construct(*this);
        }
    }
    if (_steps.empty()) {
        throw std::runtime_error("tutorial '" + GetObject().Name() +
                                 "' has no steps: _steps needs at least one; no step runs");
    }
    StartStep(0);
}

void BaseTutorial::NextStep() {
    // Moved on before the next step starts, so CurrentStep is already right inside it. With 3
    // steps, finishing index 2 gives 3 and the tutorial is over.
    ++_currentStep;
    if (_currentStep < StepCount()) {
        StartStep(_currentStep);
    }
}

Steps::BaseStepTutorial* BaseTutorial::CurrentStepTutorial() const {
    return IsOver() ? nullptr : _steps[static_cast<std::size_t>(_currentStep)].Get();
}

void BaseTutorial::StartStep(std::int32_t index) {
    Steps::BaseStepTutorial* step = _steps[static_cast<std::size_t>(index)].Get();
    if (step == nullptr) {
        throw std::runtime_error("tutorial '" + GetObject().Name() + "': step " + std::to_string(index) +
                                 " of _steps is empty; the tutorial stops there");
    }
    step->StartStep();
}

}  // namespace Gameplay::Tutorial
