#pragma once
// RenderFrame: everything one frame draws, as plain lists the renderer builds on the CPU and hands
// to its backend (IRenderBackend). The lists are drawn in this order, each with a fixed state:
//
//   shadow map       when Sun.MapSize > 0: the depth of every mesh with CastShadow, seen from the
//                    sun through Sun.ViewProjection; the lit lists darken what it hides
//   clear            to Clear, depth too
//   Opaque           lit meshes; depth test and write; back faces culled. The backend may reorder
//                    them to save state changes (the depth test keeps the picture the same).
//   Shadows          soft blobs on the shadow plane (a unit Plane mesh scaled by Model); blended,
//                    depth-tested, no depth write, pulled towards the camera against fighting.
//   SceneTriangles   unlit, coloured, two-sided triangles (particles); blended, depth-tested
//                    against the opaque scene, no depth write.
//   Transparent      lit meshes back to front, blended, depth-tested, no depth write.
//   Overlay          screen-space quads in list order (the UI, debug text); blended, no depth.
//
// The 3D lists are drawn at SceneWidth x SceneHeight with Samples samples a pixel (0: one) and
// stretched over the framebuffer; the overlay is drawn at the framebuffer's own size. With
// EdgeFilter the finished scene goes through an edge-smoothing pass on its way to the framebuffer;
// a backend may use it in place of the samples where those are dear (a software renderer).
// The camera lists are empty when HasCamera is false. Pointers in the lists (a mesh's material, a
// glyph atlas) are valid while the backend draws the frame, not after.

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// One mesh: a unit mesh of the engine (MeshBuilder.h) placed by Model, which includes its size.
struct MeshDraw {
    MeshKind Kind = MeshKind::Box;
    float Param = 0.0f;  // MeshParam: the tube's hole, the capsule's height
    int Detail = 0;      // MeshDetail: the round shapes' level of detail for their size on screen
    Mat4 Model{1.0f};
    const Engine::Material* Material = nullptr;
    Vec3 HalfExtentsWorld{0.0f};  // of the world-space box around the mesh
    float Depth = 0.0f;           // along the camera's forward
    bool CastShadow = false;
};

// A blob shadow: the unit Plane placed and sized by Model; darkest in its middle.
struct ShadowDraw {
    Mat4 Model{1.0f};
    float Opacity = 0.0f;
};

// A vertex of the scene's blended triangles (particles). Corner is where in its quad the vertex
// lies (-1 .. 1 each way) and, in z, 1 when the quad is drawn as a disc with a soft rim.
struct SceneVertex {
    Vec3 Position{0.0f};
    Color Tint;
    Vec3 Corner{0.0f};
};

struct SceneLight {
    Vec3 ToLight{0.0f, 1.0f, 0.0f};  // unit vector towards the light
    Vec3 Color{1.0f};                // colour times intensity
    Vec3 Ambient{0.0f};
};

enum class OverlayFill : std::uint8_t {
    Solid,    // Tint alone
    Texture,  // Tint times the named texture; UvMin is the lower-left corner, v grows upwards
    Glyphs,   // Tint with the coverage of a distance-field atlas (edge at 0.5); UvMin is the
              // top-left corner in the atlas as it is stored, v grows downwards
};

// A one-channel image the backend uploads on first use and keeps, by Key, while it lives: a
// font's glyph atlas. Key must stay the same object's for the backend's life; a new Version
// (pixels that changed: glyphs baked as text needs them) makes the backend upload it again.
struct AlphaAtlas {
    const void* Key = nullptr;
    int Width = 0;
    int Height = 0;
    const std::uint8_t* Pixels = nullptr;  // Width * Height bytes, row 0 first
    std::uint32_t Version = 0;
};

struct OverlayQuad {
    OverlayFill Fill = OverlayFill::Solid;
    Rect Box;                   // screen pixels from the lower-left corner
    Color Tint;                 // straight alpha
    float CornerRadius = 0.0f;  // screen pixels; corners are rounded smoothly
    float Rotation = 0.0f;      // radians, anticlockwise about the box's centre (Box is unrotated)
    Vec2 UvMin{0.0f};
    Vec2 UvMax{1.0f};
    std::string Texture;    // Fill::Texture: the texture's name, as a material names one
    AlphaAtlas Atlas;       // Fill::Glyphs
    bool Gradient = false;  // Tint at the bottom edge fading to TintTop at the top one
    Color TintTop;
};

// The sun's shadow map: an orthographic view along the light around everything that casts.
struct ShadowMapView {
    int MapSize = 0;  // texels a side; 0: no shadow map this frame
    Mat4 ViewProjection{1.0f};
    float Strength = 0.0f;  // the share of sunlight a shadow takes away
};

struct RenderFrame {
    int Width = 0;  // the framebuffer, pixels
    int Height = 0;
    int SceneWidth = 0;  // the 3D scene, pixels (at most the framebuffer's)
    int SceneHeight = 0;
    int Samples = 0;
    bool EdgeFilter = false;
    Color Clear;
    bool HasCamera = false;
    // Not 0: the hold this frame belongs to (Renderer::HoldScene). The scene may be shown as the
    // backend drew it on the hold's first frame with a camera, whatever the lists say now, for as
    // long as the frames carry the same hold.
    std::uint64_t HoldScene = 0;
    Mat4 ViewProjection{1.0f};
    SceneLight Light;
    ShadowMapView Sun;
    std::vector<MeshDraw> Opaque;
    std::vector<ShadowDraw> Shadows;
    std::vector<SceneVertex> SceneTriangles;  // three a triangle
    std::vector<MeshDraw> Transparent;
    std::vector<OverlayQuad> Overlay;
};

}  // namespace Engine
