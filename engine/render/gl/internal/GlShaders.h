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
// The edge filter: the finished scene, one full-screen triangle, edges smoothed.
extern const char* const EdgeFilterVertex;
extern const char* const EdgeFilterFragment;
// Screen-space quads: rounded boxes, textures, distance-field glyphs.
extern const char* const OverlayVertex;
extern const char* const OverlayFragment;

}  // namespace Engine::Internal::GlShaders
