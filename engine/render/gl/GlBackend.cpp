#include "engine/render/gl/GlBackend.h"

#include "engine/render/Material.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/TextureLoader.h"
#include "engine/render/gl/internal/GlMeshes.h"
#include "engine/render/gl/internal/GlPassState.h"
#include "engine/render/gl/internal/GlProgram.h"
#include "engine/render/gl/internal/GlSceneKey.h"
#include "engine/render/gl/internal/GlSceneTarget.h"
#include "engine/render/gl/internal/GlShaders.h"
#include "engine/render/gl/internal/GlSunMap.h"
#include "engine/render/gl/internal/GlTextures.h"
#include "engine/render/gl/internal/GlWarmUpFrame.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace Engine {

namespace Internal {

namespace {

struct OverlayVertex {
    float X, Y;
    float U, V;
    float LocalX, LocalY;
    float HalfW, HalfH, Radius;
    float Mode;
    float R, G, B, A;
};

// A dynamic vertex buffer with its vertex array.
struct StreamBuffer {
    GLuint Vao = 0;
    GLuint Vbo = 0;

    StreamBuffer() {
        glGenVertexArrays(1, &Vao);
        glGenBuffers(1, &Vbo);
    }
    ~StreamBuffer() {
        glDeleteVertexArrays(1, &Vao);
        glDeleteBuffers(1, &Vbo);
    }
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    void Attribute(GLuint index, GLint size, GLsizei stride, std::size_t offset) const {
        glBindVertexArray(Vao);
        glBindBuffer(GL_ARRAY_BUFFER, Vbo);
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    template <class T>
    void Fill(const std::vector<T>& vertices) const {
        glBindVertexArray(Vao);
        glBindBuffer(GL_ARRAY_BUFFER, Vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(T)), vertices.data(),
                     GL_STREAM_DRAW);
    }
};

void AddOverlayQuad(const OverlayQuad& q, std::vector<OverlayVertex>& out) {
    const float hw = q.Box.Width * 0.5f;
    const float hh = q.Box.Height * 0.5f;
    // Image textures are uploaded bottom row first, atlases top row first: UvMin is the lower-left
    // corner for an image and the top-left one for a glyph.
    const bool glyph = q.Fill == OverlayFill::Glyphs;
    const float u0 = q.UvMin.x;
    const float u1 = q.UvMax.x;
    const float vBottom = glyph ? q.UvMax.y : q.UvMin.y;
    const float vTop = glyph ? q.UvMin.y : q.UvMax.y;
    const float x0 = q.Box.X;
    const float y0 = q.Box.Y;
    const float x1 = q.Box.X + q.Box.Width;
    const float y1 = q.Box.Y + q.Box.Height;
    const float mode = glyph ? 1.0f : 0.0f;
    // A turned quad turns its corners about the centre; the local coordinates stay upright, so
    // the rounded corners turn with it.
    const float cx = x0 + hw;
    const float cy = y0 + hh;
    const float cosR = std::cos(q.Rotation);
    const float sinR = std::sin(q.Rotation);
    auto v = [&](float x, float y, float u, float vv, float lx, float ly) {
        const Color c = q.Gradient && ly > 0.0f ? q.TintTop : q.Tint;
        if (q.Rotation != 0.0f) {
            x = cx + lx * cosR - ly * sinR;
            y = cy + lx * sinR + ly * cosR;
        }
        out.push_back({x, y, u, vv, lx, ly, hw, hh, q.CornerRadius, mode, c.R, c.G, c.B, c.A});
    };
    v(x0, y0, u0, vBottom, -hw, -hh);
    v(x1, y0, u1, vBottom, hw, -hh);
    v(x1, y1, u1, vTop, hw, hh);
    v(x0, y0, u0, vBottom, -hw, -hh);
    v(x1, y1, u1, vTop, hw, hh);
    v(x0, y1, u0, vTop, -hw, hh);
}

// How many parts the opaque list is handed to a software rasteriser in (see DrawMeshes).
constexpr std::size_t SoftwareOpaqueParts = 4;

}  // namespace

// The programs of the 3D lists, with their uniforms. Made on first use (or by
// GlBackend::PrepareScenePrograms): a start-up frame covered by the curtain draws the overlay alone,
// so the first frame does not wait for the compile of the lit shaders.
struct ScenePrograms {
    GlProgram Lit{"lit", GlShaders::LitVertex, GlShaders::LitFragment};
    GlProgram Shadow{"shadow", GlShaders::ShadowVertex, GlShaders::ShadowFragment};
    GlProgram SunDepth{"sun depth", GlShaders::SunDepthVertex, GlShaders::SunDepthFragment};
    GlProgram Scene{"scene", GlShaders::SceneVertex, GlShaders::SceneFragment};
    GlProgram EdgeMask{"edge mask", GlShaders::EdgeFilterVertex, GlShaders::EdgeMaskFragment};
    GlProgram EdgeFilter{"edge filter", GlShaders::EdgeFilterVertex, GlShaders::EdgeFilterFragment};
    struct {
        GLint Model, ViewProj, NormalMatrix, UvTransform, Texture, Color, ToLight, LightColor, Ambient, Unlit;
        GLint SunViewProj, SunMap, SunStrength, SunTexel, SunNormalOffset;
    } LitU{};
    struct {
        GLint Model, SunViewProj;
    } SunDepthU{};
    struct {
        GLint Model, ViewProj, Opacity;
    } ShadowU{};
    GLint SceneViewProj = -1;
    GLint EdgeMaskScene = -1;
    GLint EdgeMaskTexel = -1;
    GLint EdgeFilterScene = -1;
    GLint EdgeFilterTexel = -1;

    ScenePrograms() {
        const GlProgram& lit = Lit;
        LitU = {lit.Uniform("uModel"),       lit.Uniform("uViewProj"),    lit.Uniform("uNormalMatrix"),
                lit.Uniform("uUvTransform"), lit.Uniform("uTexture"),     lit.Uniform("uColor"),
                lit.Uniform("uToLight"),     lit.Uniform("uLightColor"),  lit.Uniform("uAmbient"),
                lit.Uniform("uUnlit"),       lit.Uniform("uSunViewProj"), lit.Uniform("uSunMap"),
                lit.Uniform("uSunStrength"), lit.Uniform("uSunTexel"),    lit.Uniform("uSunNormalOffset")};
        SunDepthU = {SunDepth.Uniform("uModel"), SunDepth.Uniform("uSunViewProj")};
        ShadowU = {Shadow.Uniform("uModel"), Shadow.Uniform("uViewProj"), Shadow.Uniform("uOpacity")};
        SceneViewProj = Scene.Uniform("uViewProj");
        EdgeMaskScene = EdgeMask.Uniform("uScene");
        EdgeMaskTexel = EdgeMask.Uniform("uTexel");
        EdgeFilterScene = EdgeFilter.Uniform("uScene");
        EdgeFilterTexel = EdgeFilter.Uniform("uTexel");
    }
};

struct GlBackendState {
    GlProgram Overlay{"overlay", GlShaders::OverlayVertex, GlShaders::OverlayFragment};
    GLint OverlayViewport = -1;
    GLint OverlayTexture = -1;
    std::unique_ptr<ScenePrograms> Scene3d;
    std::string SceneProgramsError;  // what the driver refused, once it has refused
    bool Software = false;

    GlMeshes Meshes;
    GlTextures Textures;
    GlSunMap SunMap;
    std::vector<float> SunKey;
    GlSceneTarget SceneTarget;
    GlSceneKey SceneKey;  // of what SceneTarget holds
    StreamBuffer SceneBuffer;
    StreamBuffer OverlayBuffer;

    // Kept from frame to frame so that drawing allocates nothing once warm.
    struct Item {
        const MeshDraw* Draw;
        const GlMesh* Mesh;
        GLuint Texture;
    };
    std::vector<Item> Items;
    std::vector<OverlayVertex> OverlayVertices;
    std::vector<GLuint> OverlayTextures;
};

}  // namespace Internal

GlBackend::GlBackend() {
    if (glGetString(GL_VERSION) == nullptr) {
        throw std::runtime_error("no OpenGL context is current");
    }
    _state = std::make_unique<Internal::GlBackendState>();
    auto& s = *_state;
    s.OverlayViewport = s.Overlay.Uniform("uViewport");
    s.OverlayTexture = s.Overlay.Uniform("uTexture");
    s.Software = IsSoftware();

    const auto sceneStride = static_cast<GLsizei>(sizeof(SceneVertex));
    s.SceneBuffer.Attribute(0, 3, sceneStride, offsetof(SceneVertex, Position));
    s.SceneBuffer.Attribute(1, 4, sceneStride, offsetof(SceneVertex, Tint));
    s.SceneBuffer.Attribute(2, 3, sceneStride, offsetof(SceneVertex, Corner));
    using V = Internal::OverlayVertex;
    const auto overlayStride = static_cast<GLsizei>(sizeof(V));
    s.OverlayBuffer.Attribute(0, 2, overlayStride, offsetof(V, X));
    s.OverlayBuffer.Attribute(1, 2, overlayStride, offsetof(V, U));
    s.OverlayBuffer.Attribute(2, 2, overlayStride, offsetof(V, LocalX));
    s.OverlayBuffer.Attribute(3, 3, overlayStride, offsetof(V, HalfW));
    s.OverlayBuffer.Attribute(4, 1, overlayStride, offsetof(V, Mode));
    s.OverlayBuffer.Attribute(5, 4, overlayStride, offsetof(V, R));
}

GlBackend::~GlBackend() = default;

void GlBackend::PrepareScenePrograms() {
    auto& s = *_state;
    if (s.Scene3d != nullptr) {
        return;
    }
    if (!s.SceneProgramsError.empty()) {
        throw std::runtime_error(s.SceneProgramsError);
    }
    try {
        s.Scene3d = std::make_unique<Internal::ScenePrograms>();
    } catch (const std::runtime_error& e) {
        s.SceneProgramsError = e.what();
        throw;
    }
    // Every program of the backend is linked now: the driver may drop its compiler's state, Mesa's
    // GLSL built-in function library among it (6 MB of the process's heap on llvmpipe, kept until
    // this call). A later compile, by another backend on this context, builds it again.
    glReleaseShaderCompiler();
}

void GlBackend::WarmUpScenePipelines(int width, int height) {
    if (width <= 0 || height <= 0 || ScenePrograms() == nullptr) {
        return;
    }
    TextureLoader noFiles([](std::string_view) { return std::filesystem::path(); });  // made in code only
    Draw(Internal::MakeWarmUpFrame(width, height), noFiles);
    glFinish();
}

const Internal::ScenePrograms* GlBackend::ScenePrograms() {
    auto& s = *_state;
    if (s.Scene3d == nullptr && s.SceneProgramsError.empty()) {
        try {
            PrepareScenePrograms();
        } catch (const std::runtime_error&) {
            // Kept in SceneProgramsError: the 3D lists are left out, and PrepareScenePrograms
            // reports it to whoever asks.
        }
    }
    return s.Scene3d.get();
}

std::uint64_t GlBackend::StorageBytes() const {
    const auto& s = *_state;
    return s.Textures.Bytes() + s.SunMap.Bytes() + s.SceneTarget.Bytes();
}

bool GlBackend::IsSoftware() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = renderer != nullptr ? renderer : "";
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos;
}

std::string GlBackend::Description() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version != nullptr ? version : "OpenGL (no context)";
}

void GlBackend::Draw(const RenderFrame& frame, TextureLoader& textures) {
    auto& s = *_state;
    // The edge filter stands in for the samples where they are dear (every one shaded and stored
    // on the CPU) or not offered; a GPU asked for both gets the samples.
    const bool multisample = frame.Samples > 1 && s.SceneTarget.MaxSamples() > 1;
    _lastEdgeFilter = frame.HasCamera && frame.EdgeFilter && (!multisample || s.Software);
    const int samples = _lastEdgeFilter || !multisample ? 0 : frame.Samples;
    _lastSamples = frame.HasCamera ? std::min(samples, s.SceneTarget.MaxSamples()) : 0;
    // The scene goes through a target of its own only when it has to: multisampled, filtered or
    // smaller than the screen. Otherwise it is drawn straight onto the screen, as before.
    const bool sceneInOwnTarget =
        frame.HasCamera && (frame.SceneWidth != frame.Width || frame.SceneHeight != frame.Height ||
                            samples > 1 || _lastEdgeFilter);
    // A held scene is shown as the hold's first frame drew it, into a target of this size. Frames
    // of the hold with the scene covered leave the target alone.
    const HeldScene wanted{frame.HoldScene, frame.SceneWidth, frame.SceneHeight, samples};
    const bool held = sceneInOwnTarget && frame.HoldScene != 0 && _held == wanted;
    if (sceneInOwnTarget || frame.HoldScene != _held.Hold) {
        _held = sceneInOwnTarget && frame.HoldScene != 0 ? wanted : HeldScene{};
    }
    if (frame.HasCamera && !held) {
        DrawSunMap(frame);
    }
    // A target of its own outlives the frame: when it already holds this frame's scene (nothing
    // moved, nothing changed colour), only the passes after the scene run.
    _lastSceneKept = false;
    if (sceneInOwnTarget) {
        if (s.SceneTarget.Begin(frame.SceneWidth, frame.SceneHeight, samples)) {
            s.SceneKey.Forget();
        }
        if (held) {
            // The key stays that of what the target holds: the first frame after the hold
            // compares against it.
            _lastSceneKept = true;
        } else {
            s.SceneKey.Build(frame, [&](const Material& m) { return s.Textures.For(m.Texture(), textures); });
            _lastSceneKept = _keepsSceneAtRest && s.SceneKey.Matches();
        }
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, frame.Width, frame.Height);
    }
    if (!_lastSceneKept) {
        glDepthMask(GL_TRUE);
        glClearColor(frame.Clear.R, frame.Clear.G, frame.Clear.B, frame.Clear.A);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (frame.HasCamera) {
            DrawMeshes(frame, false, textures);
            DrawShadows(frame);
            DrawSceneTriangles(frame);
            DrawMeshes(frame, true, textures);
        }
        if (sceneInOwnTarget) {
            s.SceneKey.Keep();
        }
    }
    if (_lastEdgeFilter) {
        DrawEdgeFilter(frame);
    } else if (sceneInOwnTarget) {
        s.SceneTarget.Present(frame.Width, frame.Height);
    }
    DrawOverlay(frame, textures);
    Internal::GlPassState{}.Apply();
}

void GlBackend::DrawSunMap(const RenderFrame& frame) {
    auto& s = *_state;
    if (frame.Sun.MapSize <= 0) {
        return;
    }
    // What the map would be drawn from; if the map already holds it, it is not drawn again.
    std::vector<float>& key = s.SunKey;
    key.clear();
    key.push_back(static_cast<float>(frame.Sun.MapSize));
    key.insert(key.end(), &frame.Sun.ViewProjection[0][0], &frame.Sun.ViewProjection[0][0] + 16);
    auto addCaster = [&key](const MeshDraw& mesh) {
        if (mesh.CastShadow) {
            key.push_back(static_cast<float>(mesh.Kind));
            key.push_back(mesh.Param);
            key.push_back(static_cast<float>(mesh.Detail));
            key.insert(key.end(), &mesh.Model[0][0], &mesh.Model[0][0] + 16);
        }
    };
    for (const MeshDraw& mesh : frame.Opaque) {
        addCaster(mesh);
    }
    for (const MeshDraw& mesh : frame.Transparent) {
        addCaster(mesh);
    }
    if (s.SunMap.Holds(key)) {
        return;
    }
    s.SunMap.Begin(frame.Sun.MapSize);
    Internal::GlPassState::SunDepth().Apply();
    constexpr std::size_t keyWithoutCasters = 1 + 16;  // the map's size and the sun's view
    const Internal::ScenePrograms* programs = key.size() > keyWithoutCasters ? ScenePrograms() : nullptr;
    if (programs == nullptr) {
        return;  // nothing casts: the cleared map is the whole of it
    }
    glUseProgram(programs->SunDepth.Id());
    glUniformMatrix4fv(programs->SunDepthU.SunViewProj, 1, GL_FALSE, &frame.Sun.ViewProjection[0][0]);
    const Internal::GlMesh* boundMesh = nullptr;
    auto draw = [&](const MeshDraw& mesh) {
        if (!mesh.CastShadow) {
            return;
        }
        const Internal::GlMesh& glMesh = s.Meshes.For(mesh.Kind, mesh.Param, mesh.Detail);
        if (&glMesh != boundMesh) {
            glBindVertexArray(glMesh.Vao);
            boundMesh = &glMesh;
        }
        glUniformMatrix4fv(programs->SunDepthU.Model, 1, GL_FALSE, &mesh.Model[0][0]);
        glDrawElements(GL_TRIANGLES, glMesh.IndexCount, GL_UNSIGNED_SHORT, nullptr);
    };
    for (const MeshDraw& mesh : frame.Opaque) {
        draw(mesh);
    }
    for (const MeshDraw& mesh : frame.Transparent) {
        draw(mesh);
    }
}

void GlBackend::DrawMeshes(const RenderFrame& frame, bool transparent, TextureLoader& textures) {
    auto& s = *_state;
    const std::vector<MeshDraw>& draws = transparent ? frame.Transparent : frame.Opaque;
    const Internal::ScenePrograms* programs = draws.empty() ? nullptr : ScenePrograms();
    if (programs == nullptr) {
        return;
    }
    const auto& lit = programs->LitU;
    s.Items.clear();
    for (const MeshDraw& draw : draws) {
        s.Items.push_back({&draw, &s.Meshes.For(draw.Kind, draw.Param, draw.Detail),
                           s.Textures.For(draw.Material->Texture(), textures)});
    }
    if (!transparent) {
        std::stable_sort(s.Items.begin(), s.Items.end(), [](const auto& a, const auto& b) {
            return a.Texture != b.Texture ? a.Texture < b.Texture : a.Mesh->Id < b.Mesh->Id;
        });
    }
    (transparent ? Internal::GlPassState::Transparent() : Internal::GlPassState::Opaque()).Apply();
    glUseProgram(programs->Lit.Id());
    glUniformMatrix4fv(lit.ViewProj, 1, GL_FALSE, &frame.ViewProjection[0][0]);
    glUniform3fv(lit.ToLight, 1, &frame.Light.ToLight[0]);
    glUniform3fv(lit.LightColor, 1, &frame.Light.Color[0]);
    glUniform3fv(lit.Ambient, 1, &frame.Light.Ambient[0]);
    glUniform1i(lit.Texture, 0);
    // The shadow map on unit 1, for the whole list; unit 0 stays the meshes' own.
    const bool sunMap = frame.Sun.MapSize > 0;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, s.SunMap.Texture());
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(lit.SunMap, 1);
    glUniformMatrix4fv(lit.SunViewProj, 1, GL_FALSE, &frame.Sun.ViewProjection[0][0]);
    glUniform1f(lit.SunStrength, sunMap ? frame.Sun.Strength : 0.0f);
    glUniform1f(lit.SunTexel, 1.0f / static_cast<float>(s.SunMap.Size()));
    // About one texel of the map in world units: the map spans 2 / |first row| across.
    const Mat4& sun = frame.Sun.ViewProjection;
    const float rowScale = std::sqrt(sun[0][0] * sun[0][0] + sun[1][0] * sun[1][0] + sun[2][0] * sun[2][0]);
    const float texelWorld =
        sunMap && rowScale > 0.0f ? 2.0f / (rowScale * static_cast<float>(s.SunMap.Size())) : 0.0f;
    glUniform1f(lit.SunNormalOffset, texelWorld * 1.5f);
    // The software rasteriser's threads start on what is drawn only once it is flushed, and the
    // vertex work of a long list keeps this thread busy for a while: the opaque list goes over in
    // parts, so that they shade one part while the next is submitted.
    const std::size_t part =
        s.Software && !transparent
            ? (s.Items.size() + Internal::SoftwareOpaqueParts - 1) / Internal::SoftwareOpaqueParts
            : 0;
    std::size_t drawn = 0;
    GLuint boundTexture = 0;
    const Internal::GlMesh* boundMesh = nullptr;
    for (const auto& item : s.Items) {
        const Material& m = *item.Draw->Material;
        if (item.Texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, item.Texture);
            boundTexture = item.Texture;
        }
        if (item.Mesh != boundMesh) {
            glBindVertexArray(item.Mesh->Vao);
            boundMesh = item.Mesh;
        }
        const Mat4& model = item.Draw->Model;
        const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(model)));
        const Vec4 uv(m.TextureOffset(), m.TextureScale());
        const Color c = m.Color();
        glUniformMatrix4fv(lit.Model, 1, GL_FALSE, &model[0][0]);
        glUniformMatrix3fv(lit.NormalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
        glUniform4fv(lit.UvTransform, 1, &uv[0]);
        glUniform4f(lit.Color, c.R, c.G, c.B, c.A);
        glUniform1f(lit.Unlit, m.Unlit() ? 1.0f : 0.0f);
        glDrawElements(GL_TRIANGLES, item.Mesh->IndexCount, GL_UNSIGNED_SHORT, nullptr);
        if (part > 0 && ++drawn % part == 0 && drawn < s.Items.size()) {
            glFlush();
        }
    }
}

void GlBackend::DrawShadows(const RenderFrame& frame) {
    auto& s = *_state;
    const Internal::ScenePrograms* programs = frame.Shadows.empty() ? nullptr : ScenePrograms();
    if (programs == nullptr) {
        return;
    }
    Internal::GlPassState::Shadows().Apply();
    const Internal::GlMesh& plane = s.Meshes.For(MeshKind::Plane, 0.0f);
    glUseProgram(programs->Shadow.Id());
    glUniformMatrix4fv(programs->ShadowU.ViewProj, 1, GL_FALSE, &frame.ViewProjection[0][0]);
    glBindVertexArray(plane.Vao);
    for (const ShadowDraw& shadow : frame.Shadows) {
        glUniformMatrix4fv(programs->ShadowU.Model, 1, GL_FALSE, &shadow.Model[0][0]);
        glUniform1f(programs->ShadowU.Opacity, shadow.Opacity);
        glDrawElements(GL_TRIANGLES, plane.IndexCount, GL_UNSIGNED_SHORT, nullptr);
    }
}

void GlBackend::DrawSceneTriangles(const RenderFrame& frame) {
    auto& s = *_state;
    const Internal::ScenePrograms* programs = frame.SceneTriangles.empty() ? nullptr : ScenePrograms();
    if (programs == nullptr) {
        return;
    }
    Internal::GlPassState::SceneTriangles().Apply();
    glUseProgram(programs->Scene.Id());
    glUniformMatrix4fv(programs->SceneViewProj, 1, GL_FALSE, &frame.ViewProjection[0][0]);
    s.SceneBuffer.Fill(frame.SceneTriangles);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frame.SceneTriangles.size()));
}

void GlBackend::DrawEdgeFilter(const RenderFrame& frame) {
    auto& s = *_state;
    const Internal::ScenePrograms* programs = ScenePrograms();
    if (programs == nullptr) {
        s.SceneTarget.Present(frame.Width, frame.Height);  // the driver refused the filter
        return;
    }
    s.SceneTarget.Resolve(frame.Width, frame.Height);
    s.SceneTarget.BeginFiltered(frame.Width, frame.Height);
    const float texelX = 1.0f / static_cast<float>(s.SceneTarget.Width());
    const float texelY = 1.0f / static_cast<float>(s.SceneTarget.Height());
    // The mask pass writes every pixel's colour and depth, so the target needs no clear. Most
    // pixels are flat: the filter pass then skips them by the depth test alone, where a branch
    // in the program would not spare the software rasteriser any work.
    auto pass = [&](const Internal::GlPassState& state, const Internal::GlProgram& program, GLint scene,
                    GLint texel) {
        state.Apply();
        glUseProgram(program.Id());
        glUniform1i(scene, 0);
        glUniform2f(texel, texelX, texelY);
        glBindTexture(GL_TEXTURE_2D, s.SceneTarget.Texture());
        glDrawArrays(GL_TRIANGLES, 0, 3);
    };
    pass(Internal::GlPassState::EdgeMask(), programs->EdgeMask, programs->EdgeMaskScene,
         programs->EdgeMaskTexel);
    pass(Internal::GlPassState::EdgeFilter(), programs->EdgeFilter, programs->EdgeFilterScene,
         programs->EdgeFilterTexel);
    s.SceneTarget.PresentFiltered(frame.Width, frame.Height);
}

void GlBackend::DrawOverlay(const RenderFrame& frame, TextureLoader& textures) {
    auto& s = *_state;
    _lastOverlayDrawCalls = 0;
    if (frame.Overlay.empty()) {
        return;
    }
    // Vertices in list order, with the texture of each quad; runs of one texture become one draw.
    s.OverlayVertices.clear();
    s.OverlayTextures.clear();
    for (const OverlayQuad& q : frame.Overlay) {
        if (q.Fill == OverlayFill::Glyphs && (q.Atlas.Key == nullptr || q.Atlas.Pixels == nullptr)) {
            continue;
        }
        s.OverlayTextures.push_back(q.Fill == OverlayFill::Solid     ? s.Textures.White()
                                    : q.Fill == OverlayFill::Texture ? s.Textures.For(q.Texture, textures)
                                                                     : s.Textures.For(q.Atlas));
        Internal::AddOverlayQuad(q, s.OverlayVertices);
    }
    if (s.OverlayTextures.empty()) {
        return;
    }
    Internal::GlPassState::Overlay().Apply();
    glUseProgram(s.Overlay.Id());
    glUniform2f(s.OverlayViewport, static_cast<float>(frame.Width), static_cast<float>(frame.Height));
    glUniform1i(s.OverlayTexture, 0);
    s.OverlayBuffer.Fill(s.OverlayVertices);
    std::size_t first = 0;
    while (first < s.OverlayTextures.size()) {
        std::size_t last = first + 1;
        while (last < s.OverlayTextures.size() && s.OverlayTextures[last] == s.OverlayTextures[first]) {
            ++last;
        }
        glBindTexture(GL_TEXTURE_2D, s.OverlayTextures[first]);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6), static_cast<GLsizei>((last - first) * 6));
        ++_lastOverlayDrawCalls;
        first = last;
    }
}

Image GlBackend::ReadPixels(int width, int height) {
    Image image;
    image.Width = width;
    image.Height = height;
    image.Pixels.resize(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
    // GL's first row is the bottom one; pictures start at the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> swap(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = &image.Pixels[static_cast<std::size_t>(y) * row];
        std::uint8_t* b = &image.Pixels[static_cast<std::size_t>(height - 1 - y) * row];
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return image;
}

void GlBackend::Finish() {
    glFinish();
}

}  // namespace Engine
