#pragma once
// The GLSL ES 3.0 sources of the GL backend's programs.

namespace Engine::Internal::GlShaders {

// Lit meshes: a texture times a colour, wrapped diffuse light, a touch of sky from above.
extern const char* const LitVertex;
extern const char* const LitFragment;
// The sun's shadow map: depth alone.
extern const char* const SunDepthVertex;
extern const char* const SunDepthFragment;
// Blob shadows on the unit plane.
extern const char* const ShadowVertex;
extern const char* const ShadowFragment;
// Coloured, unlit scene triangles (particles).
extern const char* const SceneVertex;
extern const char* const SceneFragment;
// The edge filter: one full-screen triangle over the finished scene, twice. The mask pass copies
// the scene and marks the pixels on an edge in the depth buffer; the filter pass smooths them.
extern const char* const EdgeFilterVertex;
extern const char* const EdgeMaskFragment;
extern const char* const EdgeFilterFragment;
// Screen-space quads: rounded boxes, textures, distance-field glyphs.
extern const char* const OverlayVertex;
extern const char* const OverlayFragment;

}  // namespace Engine::Internal::GlShaders
