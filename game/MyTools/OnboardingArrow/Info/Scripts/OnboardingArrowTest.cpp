/*
 * Makes the arrow and hands it both objects in Start; from then on the arrow's own Update does the
 * following.
 */
#include "MyTools/OnboardingArrow/Info/Scripts/OnboardingArrowTest.h"

#include "MyTools/OnboardingArrow/OnboardingArrow/OnboardingArrow.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace MyTools::OnboardingArrow::Info::Scripts {

void OnboardingArrowTest::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_object1", _object1, Engine::Required);
    v.Field("_object2", _object2, Engine::Required);
    v.Field("_arrowPrefab", _arrowPrefab, Engine::Required);
}

void OnboardingArrowTest::Start() {
    Engine::SceneObject& arrow = _arrowPrefab->Instantiate(GetWorld());
    auto* onboarding = arrow.GetComponent<MyTools::OnboardingArrow::OnboardingArrow::OnboardingArrow>();
    // The component has to sit on the root of the template. Without it the new object stays in the
    // scene, but nothing starts it.
    if (onboarding == nullptr) {
        Engine::Log::Error("'{}' has no OnboardingArrow on its root", _arrowPrefab.Address);
        return;
    }
    onboarding->Init(_object1, _object2);
}

}  // namespace MyTools::OnboardingArrow::Info::Scripts
