#include "engine/fx/VirtualCamera.h"

#include "engine/core/Fields.h"
#include "engine/fx/CameraBrain.h"

namespace Engine {

void VirtualCamera::OnEnable() {
    _enabledStamp = CameraBrain::Of(GetWorld()).Enter(*this);
}

void VirtualCamera::OnDisable() {
    // No brain is made to be told nothing: one exists whenever a camera has been enabled.
    if (CameraBrain* brain = GetWorld().FindModule<CameraBrain>()) {
        brain->Leave(*this);
    }
}

void VirtualCamera::VisitFields(FieldVisitor& v) {
    v.Field("_priority", _priority);
    v.Field("_fieldOfView", _fieldOfView);
    v.Field("_blendTime", _blendTime);
}

}  // namespace Engine
