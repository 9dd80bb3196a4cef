/*
 * Shows or hides a label according to the save status. Injection hands the status over through
 * Construct; Awake then sets the label for the first time, and Update repeats the same check so
 * that later changes show up.
 */
#include "UI/SaveNotice.h"

#include "Services/SaveLoad/ISaveStatus.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Injection.h"

namespace UI {

void SaveNotice::DescribeType(Engine::ComponentType<SaveNotice>& type) {
    Engine::DI::Injection(type).Method(&SaveNotice::Construct);
}

void SaveNotice::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_label", _label, Engine::Required);
}

void SaveNotice::Construct(Services::SaveLoad::ISaveStatus& saveStatus) {
    _saveStatus = &saveStatus;
}

void SaveNotice::Awake() {
    Refresh();
}

void SaveNotice::Update() {
    Refresh();
}

void SaveNotice::Refresh() {
    Engine::SceneObject* label = _label.Get();
    if (label == nullptr) {
        return;
    }
    // Until a status has been injected the notice stays hidden.
    const bool show = _saveStatus != nullptr && !_saveStatus->IsSaving();
    // Refresh runs on every update, so the label is switched only when its own active flag differs
    // from the wanted one.
    if (label->ActiveSelf() != show) {
        label->SetActive(show);
    }
}

}  // namespace UI
