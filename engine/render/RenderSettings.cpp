/*
 * Fits the 3D scene's size under a pixel limit, and passes each setting to a field visitor by
 * name.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Fields.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void RenderSettings::SceneSize(int maxScenePixels, int width, int height, int& sceneWidth, int& sceneHeight) {
    sceneWidth = width;
    sceneHeight = height;
    // Multiplied as double, since the int product could overflow.
    const double pixels = static_cast<double>(width) * height;
    if (maxScenePixels <= 0 || pixels <= maxScenePixels) {
        return;
    }
    // One scale for both sides keeps the pixels square.
    const double scale = std::sqrt(maxScenePixels / pixels);
    // With a limit of 500000, 1000x2000 gets scale 0.5 and becomes 500x1000. Rounding down stays
    // within the limit; a side that would reach 0 is raised to 1.
    sceneWidth = std::max(1, static_cast<int>(std::floor(width * scale)));
    sceneHeight = std::max(1, static_cast<int>(std::floor(height * scale)));
}

// No range is applied here: the renderer clamps samples and shadow strength as it builds a frame.
void RenderSettings::VisitFields(FieldVisitor& v) {
    v.Field("_msaaSamples", _msaaSamples);
    v.Field("_edgeFilter", _edgeFilter);
    v.Field("_maxScenePixels", _maxScenePixels);
    v.Field("_shadowMapSize", _shadowMapSize);
    v.Field("_shadowStrength", _shadowStrength);
    v.Field("_blobShadowOpacity", _blobShadowOpacity);
}

}  // namespace Engine
