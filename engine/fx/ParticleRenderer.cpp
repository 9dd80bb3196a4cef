#include "engine/fx/ParticleRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <vector>

namespace Engine {

namespace Internal {

namespace {

const char* const ParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aCorner;
uniform mat4 uViewProj;
out vec4 vColor;
out vec3 vCorner;
void main() {
    vColor = aColor;
    vCorner = aCorner;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const ParticleFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec3 vCorner;  // x, y: -1 .. 1 across the quad; z: 1 for a disc
out vec4 fragColor;
void main() {
    float alpha = vColor.a;
    if (vCorner.z > 0.5) {
        // A disc whose outer rim fades, so a puff reads as soft.
        float r = length(vCorner.xy);
        if (r > 1.0) {
            discard;
        }
        alpha *= 1.0 - smoothstep(0.6, 1.0, r);
    }
    if (alpha <= 0.0) {
        discard;
    }
    fragColor = vec4(vColor.rgb, alpha);
}
)";

struct ParticleVertexData {
    Vec3 Position;
    Color Tint;
    Vec3 Corner;  // where in the quad (-1 .. 1 each way) and whether it is a disc
};

// The quad's corners in the order of ParticleQuad::Corners.
constexpr float CornerX[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
constexpr float CornerY[4] = {-1.0f, -1.0f, 1.0f, 1.0f};

void Collect(SceneObject& o, std::vector<const ParticleEffect*>& out) {
    if (!o.ActiveSelf()) {
        return;
    }
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
        Component& c = o.ComponentAt(i);
        if (auto* effect = dynamic_cast<const ParticleEffect*>(&c); effect != nullptr && c.Enabled()) {
            out.push_back(effect);
        }
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        Collect(o.ChildAt(i), out);
    }
}

}  // namespace

struct ParticleRendererState {
    GlProgram Program;
    GLint ViewProj = -1;
    GLuint Vao = 0;
    GLuint Vbo = 0;
    std::vector<const ParticleEffect*> Effects;
    std::vector<ParticleVertexData> Vertices;

    ~ParticleRendererState() {
        glDeleteVertexArrays(1, &Vao);
        glDeleteBuffers(1, &Vbo);
    }
};

}  // namespace Internal

ParticleRenderer& ParticleRenderer::Install(World& world, Renderer& renderer) {
    return world.AddModule(std::make_unique<ParticleRenderer>(world, renderer));
}

ParticleRenderer::ParticleRenderer(World& world, Renderer& renderer)
    : _world(world), _renderer(renderer), _state(std::make_unique<Internal::ParticleRendererState>()) {
    auto& s = *_state;
    s.Program = GlProgram("particles", Internal::ParticleVertex, Internal::ParticleFragment);
    s.ViewProj = s.Program.Uniform("uViewProj");
    glGenVertexArrays(1, &s.Vao);
    glGenBuffers(1, &s.Vbo);
    glBindVertexArray(s.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.Vbo);
    using V = Internal::ParticleVertexData;
    const auto stride = static_cast<GLsizei>(sizeof(V));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, Tint)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, Corner)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    _pass = renderer.AddScenePass([this](const SceneView& view) { Draw(view); });
}

ParticleRenderer::~ParticleRenderer() {
    _renderer.RemoveScenePass(_pass);
}

void ParticleRenderer::Draw(const SceneView& view) {
    auto& s = *_state;
    _lastQuads = 0;
    s.Effects.clear();
    for (std::size_t sc = 0; sc < _world.SceneCount(); ++sc) {
        Scene& scene = _world.SceneAt(sc);
        for (std::size_t r = 0; r < scene.RootCount(); ++r) {
            Internal::Collect(scene.RootAt(r), s.Effects);
        }
    }
    s.Vertices.clear();
    for (const ParticleEffect* effect : s.Effects) {
        if (effect->ParticleCount() == 0) {
            continue;
        }
        for (const ParticleQuad& q : effect->BuildQuads(view.CameraRight, view.CameraUp)) {
            const float disc = q.Shape == ParticleShape::Disc ? 1.0f : 0.0f;
            for (int corner : {0, 1, 2, 0, 2, 3}) {
                s.Vertices.push_back({q.Corners[corner], q.Tint,
                                      Vec3(Internal::CornerX[corner], Internal::CornerY[corner], disc)});
            }
            ++_lastQuads;
        }
    }
    if (s.Vertices.empty()) {
        return;
    }
    glUseProgram(s.Program.Id());
    glUniformMatrix4fv(s.ViewProj, 1, GL_FALSE, &view.ViewProjection[0][0]);
    glBindVertexArray(s.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.Vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(s.Vertices.size() * sizeof(Internal::ParticleVertexData)),
                 s.Vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(s.Vertices.size()));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
}

}  // namespace Engine
