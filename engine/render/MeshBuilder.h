#pragma once
// The engine's meshes as plain vertex and index lists, built in code (no GL here, so the shapes
// can be checked without a context, and every backend uploads the same ones). Triangles wind
// outwards: their corners a, b, c satisfy cross(b - a, c - a) pointing out of the shape in world
// space.

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

#include <cstdint>
#include <vector>

namespace Engine {

struct MeshVertex {
    Vec3 Position;
    Vec3 Normal;
    Vec2 Uv;
};

struct MeshData {
    std::vector<MeshVertex> Vertices;
    std::vector<std::uint16_t> Indices;
    Vec3 HalfExtents{0.5f};  // of the shape in its own units, for culling and shadows
};

// Half the size of the unit shape of a kind along each axis (for culling and shadows), without
// building it.
Vec3 MeshHalfExtents(MeshKind kind, float param);

// Round shapes come in levels of detail: 0 is the finest (32 segments around a cylinder or tube,
// 24 around and 16 from pole to pole on a sphere or capsule); each level after it halves them.
constexpr int MeshDetailLevels = 3;

// The unit shape of a kind. param: the tube's inner radius fraction (0..1), the capsule's height
// over its diameter (>= 1); ignored by the others. detail: the level of detail (clamped).
MeshData BuildMesh(MeshKind kind, float param, int detail = 0);

// The coarsest level of detail whose outline stays within a quarter of a pixel of the true round
// one, for a shape whose round part is radiusPixels across on the screen (0 for the flat kinds).
int MeshDetail(MeshKind kind, float radiusPixels);

// The value BuildMesh should be called with for a renderer, rounded so that similar renderers
// share one cached mesh.
float MeshParam(const MeshRenderer& renderer);

// The scale that turns the unit shape into the renderer's size.
Vec3 MeshScale(const MeshRenderer& renderer);

}  // namespace Engine
