/*
 * Shows a step's guidance object while the step runs and hands control back to the tutorial at its
 * end; an empty reference just skips its part.
 */
#include "Gameplay/Tutorial/Steps/BaseStepTutorial.h"

#include "Gameplay/Tutorial/BaseTutorial.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace Gameplay::Tutorial::Steps {

void BaseStepTutorial::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_parentStep", _parentStep);
}

void BaseStepTutorial::Construct(BaseTutorial& baseTutorial) {
    _baseTutorial = &baseTutorial;
}

void BaseStepTutorial::StartStep() {
    if (Engine::SceneObject* guidance = _parentStep.Get()) {
        guidance->SetActive(true);
    }
}

void BaseStepTutorial::FinishStep() {
    if (Engine::SceneObject* guidance = _parentStep.Get()) {
        // Hidden before NextStep, which starts the next step in the same call: hiding afterwards
        // would switch off guidance that both steps share.
        guidance->SetActive(false);
    }
    if (BaseTutorial* tutorial = _baseTutorial.Get()) {
        tutorial->NextStep();
    }
}

}  // namespace Gameplay::Tutorial::Steps
