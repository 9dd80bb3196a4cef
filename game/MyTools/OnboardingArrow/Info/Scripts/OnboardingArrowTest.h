#pragma once
// The onboarding arrow's demonstration: when its scene starts, it makes an arrow from its template
// (at the template's own place, no parent) and starts it from _object1 to _object2.

#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace MyTools::OnboardingArrow::Info::Scripts {

class OnboardingArrowTest final : public Engine::Component {
public:
    void Start() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::SceneObject> _object1;
    Engine::Ref<Engine::SceneObject> _object2;
    Engine::AssetRef<Engine::Template> _arrowPrefab;
};

}  // namespace MyTools::OnboardingArrow::Info::Scripts
