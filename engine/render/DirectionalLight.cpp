/*
 * Takes the light's direction from its object's transform, so turning the object turns the light;
 * colours and intensity are plain fields.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace Engine {

Vec3 DirectionalLight::Direction() const {
    return GetTransform().Forward();
}

void DirectionalLight::VisitFields(FieldVisitor& v) {
    v.Field("_color", _color);
    v.Field("_intensity", _intensity);
    v.Field("_ambient", _ambient);
}

}  // namespace Engine
