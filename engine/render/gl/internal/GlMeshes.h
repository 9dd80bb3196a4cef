#pragma once
// GlMeshes: the engine's unit meshes uploaded to GL, each built once per kind (and per hole size
// or capsule shape) on first use and kept for the backend's life.

#include "engine/render/MeshRenderer.h"

#include <epoxy/gl.h>

#include <map>
#include <tuple>

namespace Engine::Internal {

struct GlMesh {
    GLuint Vao = 0;
    GLuint Vbo = 0;
    GLuint Ibo = 0;
    GLsizei IndexCount = 0;
    int Id = 0;  // order of making: a stable sort key
};

class GlMeshes {
public:
    GlMeshes() = default;
    ~GlMeshes();
    GlMeshes(const GlMeshes&) = delete;
    GlMeshes& operator=(const GlMeshes&) = delete;

    // The mesh of a kind, its parameter and level of detail (MeshBuilder.h).
    const GlMesh& For(MeshKind kind, float param, int detail = 0);

private:
    std::map<std::tuple<MeshKind, float, int>, GlMesh> _meshes;
};

}  // namespace Engine::Internal
