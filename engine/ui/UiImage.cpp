/*
 * Passes an image's own fields to a FieldVisitor, after those of its Graphic base.
 */
#include "engine/ui/UiImage.h"

#include "engine/core/Fields.h"

namespace Engine {

void UiImage::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("_texture", _texture);
    v.Field("_cornerRadius", _cornerRadius);
    v.Field("_gradient", _gradient);
    v.Field("_colorTop", _colorTop);
}

}  // namespace Engine
