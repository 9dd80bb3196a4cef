/*
 * Turns mesh data into GL objects on demand and caches them. For looks up the kind, parameter and
 * detail; on a miss BuildMesh makes the vertices and indices, which go into two buffers tied to
 * one vertex array, and the map keeps the result. A hit makes no GL call. The destructor deletes
 * the GL objects, so the context must still be current then.
 */
#include "engine/render/gl/internal/GlMeshes.h"

#include "engine/render/MeshBuilder.h"

#include <cstddef>
#include <cstdint>

namespace Engine::Internal {

GlMeshes::~GlMeshes() {
    for (auto& [key, mesh] : _meshes) {
        glDeleteVertexArrays(1, &mesh.Vao);
        glDeleteBuffers(1, &mesh.Vbo);
        glDeleteBuffers(1, &mesh.Ibo);
    }
}

const GlMesh& GlMeshes::For(MeshKind kind, float param, int detail) {
    // The float is compared exactly: 0.3 and 0.3001 give two meshes.
    const auto key = std::make_tuple(kind, param, detail);
    if (auto it = _meshes.find(key); it != _meshes.end()) {
        return it->second;
    }
    const MeshData data = BuildMesh(kind, param, detail);
    GlMesh mesh;
    // Nothing is erased from the map, so ids stay unique: the third mesh finds two entries and
    // gets 3.
    mesh.Id = static_cast<int>(_meshes.size()) + 1;
    mesh.IndexCount = static_cast<GLsizei>(data.Indices.size());
    glGenVertexArrays(1, &mesh.Vao);
    glBindVertexArray(mesh.Vao);
    glGenBuffers(1, &mesh.Vbo);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.Vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.Vertices.size() * sizeof(MeshVertex)),
                 data.Vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &mesh.Ibo);
    // The vertex array records this binding, so it must be bound already.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.Ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.Indices.size() * sizeof(std::uint16_t)), data.Indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, Normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, Uv)));
    glBindVertexArray(0);
    // Map nodes do not move, so the returned reference survives later insertions.
    return _meshes.emplace(key, mesh).first->second;
}

}  // namespace Engine::Internal
