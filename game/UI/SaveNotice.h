#pragma once
// A small line in the play screen, shown only while this run's progress is not being saved (the
// save folder cannot be used, another copy of the game holds it, or the last save failed), so a
// player is not surprised to lose a long evening's levels.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/Injection.h"

namespace Engine {
class SceneObject;
}

namespace Services::SaveLoad {
class ISaveStatus;
}

namespace UI {

class SaveNotice final : public Engine::Component {
public:
    static void DescribeType(Engine::ComponentType<SaveNotice>& type);

    void Construct(Services::SaveLoad::ISaveStatus& saveStatus);

    void Awake() override;
    // Follows the status: a save that fails mid-level shows the notice from then on.
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void Refresh();

    // The object that holds the notice's text; switched on and off.
    Engine::Ref<Engine::SceneObject> _label;
    Services::SaveLoad::ISaveStatus* _saveStatus = nullptr;
};

}  // namespace UI
