#pragma once
// One step of a tutorial. While it runs its guidance object (_parentStep: a pointer over the roll
// to tap, for example) is switched on; when it finishes the guidance goes off and the tutorial
// starts its next step. Kinds of steps extend StartStep and FinishStep.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class SceneObject;
}

namespace Gameplay::Tutorial {
class BaseTutorial;
}

namespace Gameplay::Tutorial::Steps {

class BaseStepTutorial : public Engine::Component {
public:
    // Called by the owning tutorial when it wakes.
    void Construct(BaseTutorial& baseTutorial);

    // Switches the guidance on.
    virtual void StartStep();
    // Switches the guidance off, then asks the tutorial for its next step.
    virtual void FinishStep();

    Engine::SceneObject* ParentStep() const { return _parentStep.Get(); }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    BaseStepTutorial() = default;

    Engine::Ref<BaseTutorial> _baseTutorial;

private:
    Engine::Ref<Engine::SceneObject> _parentStep;
};

}  // namespace Gameplay::Tutorial::Steps
