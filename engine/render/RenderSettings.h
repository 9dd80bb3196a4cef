#pragma once
// RenderSettings: how finely a scene is drawn, set in content beside the camera. The renderer uses
// the first enabled one it finds; a world without one gets none of it (no multisampling, the
// scene at the screen's resolution, no edge filter, blob shadows only), which is what tests and tools expect.

#include "engine/core/Component.h"

namespace Engine {

class RenderSettings final : public Component {
public:
    // Samples per pixel for the 3D scene (0 or 1: none). A backend that offers fewer uses the most
    // it has.
    int MsaaSamples() const { return _msaaSamples; }
    void SetMsaaSamples(int samples) { _msaaSamples = samples; }
    // Smooths the scene's edges with a full-screen edge filter (FXAA-like: it finds the
    // steps of an edge in the finished picture by their contrast and blends across them). With
    // MsaaSamples asked too, the filter is used in their place on a software renderer, where every
    // sample is shaded and stored on the CPU, and the samples on a GPU.
    bool EdgeFilter() const { return _edgeFilter; }
    void SetEdgeFilter(bool on) { _edgeFilter = on; }
    // The most pixels the 3D scene is drawn with (0: no limit). A larger screen draws the scene
    // smaller and stretches it; the UI stays at the screen's own resolution. The cost of a
    // software-rendered frame follows its pixels, so this keeps big screens at frame rate.
    int MaxScenePixels() const { return _maxScenePixels; }
    void SetMaxScenePixels(int pixels) { _maxScenePixels = pixels; }
    // The side of the sun's shadow map in texels (0: no shadow map, blob shadows alone).
    int ShadowMapSize() const { return _shadowMapSize; }
    void SetShadowMapSize(int texels) { _shadowMapSize = texels; }
    // How much of the sunlight a shadow takes away, 0..1 (ambient light is never shadowed).
    float ShadowStrength() const { return _shadowStrength; }
    void SetShadowStrength(float strength) { _shadowStrength = strength; }
    // Opacity of the soft blob under each shadow caster on the shadow plane: a contact shadow.
    float BlobShadowOpacity() const { return _blobShadowOpacity; }
    void SetBlobShadowOpacity(float opacity) { _blobShadowOpacity = opacity; }

    // The scene's size in pixels for a screen of width x height under MaxScenePixels.
    static void SceneSize(int maxScenePixels, int width, int height, int& sceneWidth, int& sceneHeight);

    void VisitFields(FieldVisitor& v) override;

    static constexpr float DefaultBlobShadowOpacity = 0.35f;

private:
    int _msaaSamples = 0;
    bool _edgeFilter = false;
    int _maxScenePixels = 0;
    int _shadowMapSize = 0;
    float _shadowStrength = 0.6f;
    float _blobShadowOpacity = DefaultBlobShadowOpacity;
};

}  // namespace Engine
