/*
 * Draws a world's meshes, blob shadows, scene passes and overlays with OpenGL ES. Render walks the
 * scenes through Collect, which turns each visible mesh into a DrawItem and finds the light, then
 * it sorts the items and issues the draw calls. RendererState owns the GL objects and caches
 * meshes and textures on first use, so later frames only look them up. The passes share GL state
 * with the renderer, so Render sets or restores that state around them. Everything that touches
 * GL, including destruction, needs the context current.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlProgram.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureSource.h"
#include "engine/render/internal/MeshBuilder.h"
#include "engine/render/internal/ProceduralTextures.h"

#include <epoxy/gl.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace Engine {

namespace Internal {

namespace {

// The attribute locations must match the ones MeshFor sets up. In uUvTransform, xy is the offset
// and zw the scale: a u of 1 with scale 2 and offset 0.25 becomes 2.25, which the repeat wrapping
// samples at 0.25.
const char* const LitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.zw + uUvTransform.xy;
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

// Wrapped diffuse (half-Lambert, squared) keeps the side away from the sun soft, and a touch of
// sky light from above lifts top faces: the bright, clean look of a casual phone game.
const char* const LitFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uUnlit;
out vec4 fragColor;
void main() {
    vec4 albedo = texture(uTexture, vUv) * uColor;
    vec3 n = normalize(vNormal);
    float wrap = dot(n, uToLight) * 0.5 + 0.5;
    float sky = n.y * 0.5 + 0.5;
    vec3 light = uAmbient * (0.85 + 0.3 * sky) + uLightColor * (wrap * wrap);
    fragColor = vec4(mix(albedo.rgb * light, albedo.rgb, uUnlit), albedo.a);
}
)";

// Draws the same vertex layout as the lit shader but leaves out location 1, since a blob has no
// use for normals.
const char* const ShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

// A blob: darkest in the middle, fading to nothing at the rim; a cool tint, never black.
const char* const ShadowFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform float uOpacity;
out vec4 fragColor;
void main() {
    float r = length(vUv - vec2(0.5)) * 2.0;
    float a = uOpacity * (1.0 - smoothstep(0.4, 1.0, r));
    fragColor = vec4(0.12, 0.14, 0.22, a);
}
)";

// Maps pixels to clip space and flips y, because clip space grows upwards. In an 800 by 600
// viewport the pixel (200, 150) becomes (-0.5, 0.5).
const char* const TextVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
uniform vec4 uPlacement;  // origin x, y (pixels from the top-left), scale, unused
uniform vec2 uViewport;
void main() {
    vec2 p = uPlacement.xy + aPosition * uPlacement.z;
    gl_Position = vec4(p.x / uViewport.x * 2.0 - 1.0, 1.0 - p.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

const char* const TextFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Holds bare GL names, so copying it copies no GL object and destroying it frees none. The copy
// stored in RendererState::Meshes is the one whose names get deleted.
struct GlMesh {
    GLuint Vao = 0;
    GLuint Vbo = 0;
    GLuint Ibo = 0;
    GLsizei IndexCount = 0;
    // Half the size of the mesh's own box, before the model matrix is applied; Collect turns it
    // into world extents.
    Vec3 HalfExtents{0.5f};
    int Id = 0;  // creation order: a stable sort key
};

// One visible mesh of the current frame. The pointers are borrowed: Renderer must stay alive until
// the transparent meshes are drawn, which is after the scene passes, and Mesh points into a
// std::map, whose nodes do not move when others are added.
struct DrawItem {
    const MeshRenderer* Renderer;
    Mat4 Model;
    const GlMesh* Mesh;
    GLuint Texture;
    Vec3 HalfExtentsWorld;  // of the world-space box around the mesh
    float Depth;            // along the camera's forward, for transparent sorting
};

}  // namespace

struct RendererState {
    GlProgram Lit;
    GlProgram Shadow;
    GlProgram Text;
    // Filled by position in the Renderer constructor, so the order of these fields must match the
    // order of the lookups there.
    struct {
        GLint Model, ViewProj, NormalMatrix, UvTransform, Texture, Color, ToLight, LightColor, Ambient, Unlit;
    } LitU{};
    struct {
        GLint Model, ViewProj, Opacity;
    } ShadowU{};
    struct {
        GLint Placement, Viewport, Color;
    } TextU{};

    // The float is compared exactly, so every distinct parameter makes its own mesh, kept until
    // the renderer goes.
    std::map<std::pair<MeshKind, float>, GlMesh> Meshes;
    std::unordered_map<std::string, GLuint> Textures;
    std::unordered_set<std::string> FailedTextures;  // logged once each
    // Also stored in Textures under "white", and it is deleted from there, not separately.
    GLuint White = 0;
    GLuint TextVao = 0;
    GLuint TextVbo = 0;
    GLuint TextIbo = 0;
    // Framebuffer size of the running overlay passes, set by Render just before them for
    // DrawDebugText to use.
    int TextViewportW = 1;
    int TextViewportH = 1;
    bool InOverlay = false;
    // Keeps the warning to one per stretch without a camera; Render clears it as soon as a camera
    // is found.
    bool WarnedNoCamera = false;

    Renderer::TextureResolver Resolver;
    // Ids only grow and the map iterates in ascending order, so passes run in the order they were
    // added.
    std::map<Renderer::OverlayId, Renderer::OverlayPass> Overlays;
    std::map<Renderer::OverlayId, Renderer::ScenePass> ScenePasses;
    // One counter serves both maps, so an overlay pass and a scene pass never share an id.
    Renderer::OverlayId NextOverlay = 1;

    // Refilled every frame; clearing them keeps their capacity, so a steady scene soon stops
    // allocating.
    std::vector<DrawItem> Opaque;
    std::vector<DrawItem> Transparent;

    ~RendererState() {
        for (auto& [key, mesh] : Meshes) {
            glDeleteVertexArrays(1, &mesh.Vao);
            glDeleteBuffers(1, &mesh.Vbo);
            glDeleteBuffers(1, &mesh.Ibo);
        }
        for (auto& [name, texture] : Textures) {
            glDeleteTextures(1, &texture);
        }
        glDeleteVertexArrays(1, &TextVao);
        glDeleteBuffers(1, &TextVbo);
        glDeleteBuffers(1, &TextIbo);
    }

    // Returns the cached mesh, or builds and uploads it. The reference stays valid while other
    // meshes are added. Creating a mesh leaves no vertex array bound, so callers must bind theirs
    // after this call.
    const GlMesh& MeshFor(MeshKind kind, float param) {
        const auto key = std::make_pair(kind, param);
        if (auto it = Meshes.find(key); it != Meshes.end()) {
            return it->second;
        }
        const MeshData data = BuildMesh(kind, param);
        GlMesh mesh;
        // Meshes are never erased, so the size plus one is unique: the first mesh gets 1, the
        // second 2.
        mesh.Id = static_cast<int>(Meshes.size()) + 1;
        mesh.HalfExtents = data.HalfExtents;
        mesh.IndexCount = static_cast<GLsizei>(data.Indices.size());
        glGenVertexArrays(1, &mesh.Vao);
        glBindVertexArray(mesh.Vao);
        glGenBuffers(1, &mesh.Vbo);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.Vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.Vertices.size() * sizeof(MeshVertex)),
                     data.Vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &mesh.Ibo);
        // The vertex array records this binding, which is why drawing later needs only the Vao. It
        // has to happen while that vertex array is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.Ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.Indices.size() * sizeof(std::uint16_t)),
                     data.Indices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        // Each pointer call captures the buffer now bound to GL_ARRAY_BUFFER, so the Vbo must
        // still be bound here.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, Position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, Normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, Uv)));
        // Unbound so that a later element buffer binding cannot change this mesh's vertex array.
        glBindVertexArray(0);
        return Meshes.emplace(key, mesh).first->second;
    }

    // Makes a mipmapped, repeating RGBA texture and leaves it bound on the active unit. The caller
    // owns the returned name. The pixels must be four bytes each, with no padding between rows.
    static GLuint Upload(const Image& image) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        // Images come top row first; GL's t = 0 is the bottom row, so upload them flipped.
        const std::size_t row = static_cast<std::size_t>(image.Width) * 4;
        std::vector<std::uint8_t> flipped(image.Pixels.size());
        for (int y = 0; y < image.Height; ++y) {
            // With a height of 4, source row 0 lands in row 3 and source row 3 in row 0.
            std::copy_n(&image.Pixels[static_cast<std::size_t>(y) * row], row,
                        &flipped[static_cast<std::size_t>(image.Height - 1 - y) * row]);
        }
        // The rows are tightly packed. An alignment of 8 left by other code would skew images with
        // an odd width.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width, image.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     flipped.data());
        // Has to follow the upload of level 0, from which the smaller levels are made; the
        // minifying filter below samples them.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        return id;
    }

    // Tries the cache, then the procedural textures, then a file through the resolver. An empty
    // name and a failed load both give White, so the result can be bound without a check.
    GLuint TextureFor(const std::string& name) {
        if (name.empty()) {
            return White;
        }
        if (auto it = Textures.find(name); it != Textures.end()) {
            return it->second;
        }
        // A failed name is not tried again, which spares the disk and the log on every frame. A
        // file that appears later is not picked up by this renderer.
        if (FailedTextures.contains(name)) {
            return White;
        }
        Image image;
        if (IsProceduralTexture(name)) {
            image = MakeProceduralTexture(name);
        } else {
            std::string error;
            const std::filesystem::path file = Resolver(name);
            if (file.empty()) {
                error = "not a relative path inside the content directory";
            }
            // An empty path skips ReadImage, so the reason set above is the one logged; otherwise
            // ReadImage gets the chance to fill in its own.
            if (file.empty() || !ReadImage(file, image, error)) {
                Log::Warn("Texture '{}' could not be loaded ({}); drawing its meshes untextured", name,
                          error);
                FailedTextures.insert(name);
                return White;
            }
        }
        const GLuint id = Upload(image);
        Textures.emplace(name, id);
        return id;
    }
};

}  // namespace Internal

namespace {

using Internal::DrawItem;

// Default sunlight when the scene has none: from above, a little from the front and the left.
constexpr Vec3 DefaultLightDirection{0.35f, -0.8f, 0.5f};

// Whether anything under object has a mesh to show: a world of canvases alone needs no camera.
bool HasMesh(const SceneObject& object) {
    // An inactive object hides its whole subtree, just as in Collect, so the two agree on what
    // could be drawn.
    if (!object.ActiveSelf()) {
        return false;
    }
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        const Component& component = object.ComponentAt(i);
        if (component.Enabled() && dynamic_cast<const MeshRenderer*>(&component) != nullptr) {
            return true;
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (HasMesh(object.ChildAt(i))) {
            return true;
        }
    }
    return false;
}

// Stops at the first mesh found; Render asks only when there is no camera and the warning is still
// due.
bool WorldHasMesh(const World& world) {
    for (std::size_t sc = 0; sc < world.SceneCount(); ++sc) {
        const Scene& scene = world.SceneAt(sc);
        for (std::size_t r = 0; r < scene.RootCount(); ++r) {
            if (HasMesh(scene.RootAt(r))) {
                return true;
            }
        }
    }
    return false;
}

// Walks one object and its children depth first, sorting visible meshes into the state's two
// lists. The light is passed along by reference and set once, so the first enabled one in walk
// order wins: an object's own components come before its children.
void Collect(const SceneObject& object, Internal::RendererState& state, const CameraView& view,
             const FrustumPlanes& planes, const DirectionalLight*& light, RenderStats& stats) {
    if (!object.ActiveSelf()) {
        return;
    }
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (!component.Enabled()) {
            continue;
        }
        if (auto* mr = dynamic_cast<const MeshRenderer*>(&component)) {
            // Fetched before culling because the test needs the mesh's half extents. The texture
            // is looked up only after the test, so a mesh that has never been in view loads no
            // file.
            const Internal::GlMesh& mesh = state.MeshFor(mr->Mesh(), Internal::MeshParam(*mr));
            const Mat4 model = glm::scale(object.GetTransform().LocalToWorld(), Internal::MeshScale(*mr));
            // The fourth column is the translation, which the scale leaves alone. Using it as the
            // centre relies on the mesh's box being centred on its origin.
            const Vec3 centre(model[3]);
            // The world box around the mesh's own box, and a sphere around that for culling.
            Vec3 extents(0.0f);
            for (int axis = 0; axis < 3; ++axis) {
                // Adds up how far each local axis reaches along each world axis. A unit cube
                // turned 45 degrees about y gets 0.5 * 0.707 twice in x and z, so extents of
                // (0.707, 0.5, 0.707) and a culling radius of about 1.12.
                extents += glm::abs(Vec3(model[axis])) * mesh.HalfExtents[axis];
            }
            if (!CameraMath::Intersects(planes, centre, glm::length(extents))) {
                ++stats.Culled;
                // Goes on to the next component only; the children are still visited, since they
                // may be in view when their parent is not.
                continue;
            }
            const Material& material = mr->Material();
            DrawItem item{mr,      model,
                          &mesh,   state.TextureFor(material.Texture()),
                          extents, glm::dot(centre - view.Position, view.Forward())};
            (material.Transparent() ? state.Transparent : state.Opaque).push_back(item);
        } else if (light == nullptr) {
            // The cast gives null for any other component, which leaves the search open.
            light = dynamic_cast<const DirectionalLight*>(&component);
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Collect(object.ChildAt(i), state, view, planes, light, stats);
    }
}

}  // namespace

// The module is constructed first, so if its constructor throws, no callback is registered. The
// callback holds references to the renderer and the world, and the destructor removes it. The
// screen size is read anew each frame, so resizing needs no extra step.
Renderer& Renderer::Install(World& world) {
    Renderer& renderer = world.AddModule(std::make_unique<Renderer>(world));
    renderer._renderCallback = world.AddPhaseCallback(FramePhase::Render, [&renderer, &world] {
        const Screen& screen = Screen::Of(world);
        renderer.Render(screen.Width(), screen.Height());
    });
    return renderer;
}

Renderer::Renderer(World& world) : _world(world), _state(std::make_unique<Internal::RendererState>()) {
    // GL returns null here when no context is current, which turns a missing context into a clear
    // error before any shader is compiled.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version == nullptr) {
        throw std::runtime_error("no OpenGL context is current");
    }
    auto& s = *_state;
    s.Lit = GlProgram("lit", Internal::LitVertex, Internal::LitFragment);
    s.Shadow = GlProgram("shadow", Internal::ShadowVertex, Internal::ShadowFragment);
    s.Text = GlProgram("text", Internal::TextVertex, Internal::TextFragment);
    const GLuint lit = s.Lit.Id();
    // A name the linked program does not use gives -1, and GL silently ignores values set on that
    // location.
    s.LitU = {glGetUniformLocation(lit, "uModel"),        glGetUniformLocation(lit, "uViewProj"),
              glGetUniformLocation(lit, "uNormalMatrix"), glGetUniformLocation(lit, "uUvTransform"),
              glGetUniformLocation(lit, "uTexture"),      glGetUniformLocation(lit, "uColor"),
              glGetUniformLocation(lit, "uToLight"),      glGetUniformLocation(lit, "uLightColor"),
              glGetUniformLocation(lit, "uAmbient"),      glGetUniformLocation(lit, "uUnlit")};
    s.ShadowU = {s.Shadow.Uniform("uModel"), s.Shadow.Uniform("uViewProj"), s.Shadow.Uniform("uOpacity")};
    s.TextU = {s.Text.Uniform("uPlacement"), s.Text.Uniform("uViewport"), s.Text.Uniform("uColor")};
    // Made before any lookup can happen, because TextureFor falls back to it.
    s.White = Internal::RendererState::Upload(Internal::MakeProceduralTexture("white"));
    s.Textures.emplace("white", s.White);
    // Reads the content path at each lookup, not once here. Needs the world to outlive the
    // renderer.
    s.Resolver = [&world](std::string_view name) {
        return TextureSource::Resolve(world.GetApplication().ContentPath(), name);
    };

    glGenVertexArrays(1, &s.TextVao);
    glGenBuffers(1, &s.TextVbo);
    glGenBuffers(1, &s.TextIbo);
    glBindVertexArray(s.TextVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.TextVbo);
    // stb_easy_font writes 16 bytes a vertex: x, y, z, then a colour we do not use.
    glEnableVertexAttribArray(0);
    // A stride of 16 with two floats read makes the shader see x and y and step over the z and the
    // colour.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    // Recorded in TextVao, so DrawDebugText can fill the index buffer after binding only the
    // vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.TextIbo);
    glBindVertexArray(0);
    Log::Debug("Renderer ready on {}", version);
}

Renderer::~Renderer() {
    // Zero when the renderer was constructed directly and not through Install; then there is
    // nothing to remove.
    if (_renderCallback != 0) {
        _world.RemoveCallback(_renderCallback);
    }
}

// Affects only names not looked up yet: textures already loaded, and names that already failed,
// keep their result.
void Renderer::SetTextureResolver(TextureResolver resolver) {
    _state->Resolver = std::move(resolver);
}

Renderer::OverlayId Renderer::AddOverlayPass(OverlayPass pass) {
    const OverlayId id = _state->NextOverlay++;
    _state->Overlays.emplace(id, std::move(pass));
    return id;
}

// An unknown id, or one that belongs to a scene pass, removes nothing.
void Renderer::RemoveOverlayPass(OverlayId id) {
    _state->Overlays.erase(id);
}

Renderer::OverlayId Renderer::AddScenePass(ScenePass pass) {
    const OverlayId id = _state->NextOverlay++;
    _state->ScenePasses.emplace(id, std::move(pass));
    return id;
}

void Renderer::RemoveScenePass(OverlayId id) {
    _state->ScenePasses.erase(id);
}

unsigned Renderer::TextureId(const std::string& name) {
    return _state->TextureFor(name);
}

// Draws in a fixed order that the depth and blend state depend on: opaque meshes fill the depth
// buffer, then shadows, scene passes and transparent meshes test against it without writing.
// Overlays run even when there is no camera.
void Renderer::Render(int width, int height) {
    auto& s = *_state;
    _stats = {};
    s.Opaque.clear();
    s.Transparent.clear();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    Camera* camera = Camera::Main(_world);
    const Color clear = camera != nullptr ? camera->ClearColor() : Camera::DefaultClearColor;
    // glClear obeys the depth mask, and the previous frame ended with it off. Without this line
    // the old depth values would stay.
    glDepthMask(GL_TRUE);
    glClearColor(clear.R, clear.G, clear.B, clear.A);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera == nullptr) {
        if (!s.WarnedNoCamera && WorldHasMesh(_world)) {
            Log::Warn("No enabled camera in the world: nothing but the background is drawn");
            s.WarnedNoCamera = true;
        }
    } else {
        s.WarnedNoCamera = false;
        CameraView view = camera->View();
        // The size being drawn replaces the one in the camera's view before the planes and the
        // projection are computed, so culling and picture agree on the aspect ratio.
        view.Width = static_cast<float>(width);
        view.Height = static_cast<float>(height);
        const FrustumPlanes planes = CameraMath::CalculateFrustumPlanes(view);
        const Mat4 viewProj = CameraMath::ProjectionMatrix(view) * CameraMath::ViewMatrix(view);
        const DirectionalLight* light = nullptr;
        for (std::size_t sc = 0; sc < _world.SceneCount(); ++sc) {
            const Scene& scene = _world.SceneAt(sc);
            for (std::size_t r = 0; r < scene.RootCount(); ++r) {
                Collect(scene.RootAt(r), s, view, planes, light, _stats);
            }
        }
        // Grouped by texture, then mesh: on the software rasteriser a texture switch costs more
        // than the overdraw a near-to-far order would save (measured with bench_render). Stable, so
        // equal keys keep scene order and the picture is the same every run.
        std::stable_sort(s.Opaque.begin(), s.Opaque.end(), [](const DrawItem& a, const DrawItem& b) {
            // Items with (texture, mesh) of (2, 1), (1, 3), (1, 2) are drawn as (1, 2), (1, 3),
            // (2, 1).
            return a.Texture != b.Texture ? a.Texture < b.Texture : a.Mesh->Id < b.Mesh->Id;
        });
        // Farthest first, so each nearer surface blends over what lies behind it.
        std::stable_sort(s.Transparent.begin(), s.Transparent.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.Depth > b.Depth; });

        // Negated because the shader wants the direction towards the light, not the one the light
        // travels in. The default comes out at about (-0.35, 0.80, -0.50), which is up from the
        // ground.
        Vec3 toLight = -glm::normalize(DefaultLightDirection);
        Vec3 lightColor = Vec3(DirectionalLight::DefaultColor.R, DirectionalLight::DefaultColor.G,
                               DirectionalLight::DefaultColor.B) *
                          0.75f;
        Vec3 ambient(DirectionalLight::DefaultAmbient.R, DirectionalLight::DefaultAmbient.G,
                     DirectionalLight::DefaultAmbient.B);
        if (light != nullptr) {
            toLight = -glm::normalize(light->Direction());
            const Color c = light->Color();
            lightColor = Vec3(c.R, c.G, c.B) * light->Intensity();
            const Color a = light->Ambient();
            ambient = Vec3(a.R, a.G, a.B);
        }

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The view matrix mirrors Z (our camera space is left-handed), so outward faces arrive
        // clockwise.
        glFrontFace(GL_CW);
        // The overlay setup of the previous frame left blending on, which would let an opaque
        // material's alpha show the background.
        glDisable(GL_BLEND);
        glUseProgram(s.Lit.Id());
        glUniformMatrix4fv(s.LitU.ViewProj, 1, GL_FALSE, &viewProj[0][0]);
        glUniform3fv(s.LitU.ToLight, 1, &toLight[0]);
        glUniform3fv(s.LitU.LightColor, 1, &lightColor[0]);
        glUniform3fv(s.LitU.Ambient, 1, &ambient[0]);
        glUniform1i(s.LitU.Texture, 0);
        glActiveTexture(GL_TEXTURE0);

        // What the draw lambda believes is bound, so that sorted items skip repeated binds. Code
        // that binds something else between draws must reset these; 0 and null match no item and
        // force a new bind.
        GLuint boundTexture = 0;
        const Internal::GlMesh* boundMesh = nullptr;
        auto draw = [&](const DrawItem& item) {
            const Material& m = item.Renderer->Material();
            if (item.Texture != boundTexture) {
                glBindTexture(GL_TEXTURE_2D, item.Texture);
                boundTexture = item.Texture;
            }
            if (item.Mesh != boundMesh) {
                glBindVertexArray(item.Mesh->Vao);
                boundMesh = item.Mesh;
            }
            // The inverse transpose keeps normals at right angles to the surface under uneven
            // scale. With a scale of (2, 1, 1) a normal is scaled by (0.5, 1, 1), and the fragment
            // shader brings it back to unit length.
            const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(item.Model)));
            const Vec4 uv(m.TextureOffset(), m.TextureScale());
            const Color c = m.Color();
            glUniformMatrix4fv(s.LitU.Model, 1, GL_FALSE, &item.Model[0][0]);
            glUniformMatrix3fv(s.LitU.NormalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
            glUniform4fv(s.LitU.UvTransform, 1, &uv[0]);
            glUniform4f(s.LitU.Color, c.R, c.G, c.B, c.A);
            glUniform1f(s.LitU.Unlit, m.Unlit() ? 1.0f : 0.0f);
            glDrawElements(GL_TRIANGLES, item.Mesh->IndexCount, GL_UNSIGNED_SHORT, nullptr);
            ++_stats.DrawCalls;
        };
        for (const DrawItem& item : s.Opaque) {
            draw(item);
        }

        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Shadows and transparent meshes are hidden by opaque ones but must not hide each other.
        glDepthMask(GL_FALSE);
        if (_shadowsEnabled) {
            // May create the mesh and unbind the vertex array, so it has to come before the bind
            // below.
            const Internal::GlMesh& plane = s.MeshFor(MeshKind::Plane, 0.0f);
            glUseProgram(s.Shadow.Id());
            glUniformMatrix4fv(s.ShadowU.ViewProj, 1, GL_FALSE, &viewProj[0][0]);
            glBindVertexArray(plane.Vao);
            // Pull the blobs towards the camera so they never fight the table top for depth.
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -4.0f);
            auto shadow = [&](const DrawItem& item) {
                if (!item.Renderer->CastShadow()) {
                    return;
                }
                const Vec3 centre(item.Model[3]);
                const float bottom = centre.y - item.HalfExtentsWorld.y;
                // The blob is round, so it takes the wider of the two horizontal extents, enlarged
                // by 1.4 because the shader fades it out towards the rim.
                const float radius = std::max(item.HalfExtentsWorld.x, item.HalfExtentsWorld.z) * 1.4f;
                const float top = centre.y + item.HalfExtentsWorld.y;
                // How far the mesh floats above the plane. The 0.01 margins below absorb rounding:
                // a mesh resting on the plane still casts a shadow at a lift of -0.005.
                const float lift = bottom - _shadowPlaneHeight;
                // Things below the plane (the table itself) and flat things lying on it cast none.
                if (lift < -0.01f || top < _shadowPlaneHeight + 0.01f || radius <= 0.0f) {
                    return;
                }
                // Fades with height and is gone at a lift of four radii. A unit cube on the plane
                // has a radius of 0.7 and an opacity of 0.35; lifted by 1.4 it has 0.35 * (1 - 1.4
                // / 2.8) = 0.175. The material's alpha scales it too.
                const float opacity = 0.35f * std::clamp(1.0f - lift / (radius * 4.0f), 0.0f, 1.0f) *
                                      item.Renderer->Material().Color().A;
                if (opacity <= 0.0f) {
                    return;
                }
                // Scaled first, then moved, so the blob stays centred under the mesh. The height
                // comes from the plane, not from the mesh.
                const Mat4 model =
                    glm::scale(glm::translate(Mat4(1.0f), Vec3(centre.x, _shadowPlaneHeight, centre.z)),
                               Vec3(radius * 2.0f, 1.0f, radius * 2.0f));
                glUniformMatrix4fv(s.ShadowU.Model, 1, GL_FALSE, &model[0][0]);
                glUniform1f(s.ShadowU.Opacity, opacity);
                glDrawElements(GL_TRIANGLES, plane.IndexCount, GL_UNSIGNED_SHORT, nullptr);
                ++_stats.ShadowsDrawn;
            };
            for (const DrawItem& item : s.Opaque) {
                shadow(item);
            }
            for (const DrawItem& item : s.Transparent) {
                shadow(item);
            }
            // Left on, the offset would also pull the transparent meshes forward.
            glDisable(GL_POLYGON_OFFSET_FILL);
            // The plane's vertex array is bound now. The shadows bind no texture, so boundTexture
            // still holds.
            boundMesh = nullptr;
        }

        if (!s.ScenePasses.empty()) {
            // The state scene passes are promised (see Renderer.h).
            glDisable(GL_CULL_FACE);
            glUseProgram(0);
            glBindVertexArray(0);
            glBindTexture(GL_TEXTURE_2D, 0);
            SceneView sceneView;
            sceneView.ViewProjection = viewProj;
            sceneView.CameraPosition = view.Position;
            // The view's rotation applied to the unit axes gives right and up in world space.
            sceneView.CameraRight = view.Rotation * Vec3(1.0f, 0.0f, 0.0f);
            sceneView.CameraUp = view.Rotation * Vec3(0.0f, 1.0f, 0.0f);
            sceneView.Width = width;
            sceneView.Height = height;
            std::vector<OverlayId> ids;
            for (const auto& [id, pass] : s.ScenePasses) {
                ids.push_back(id);
            }
            for (OverlayId id : ids) {
                // Looked up again because an earlier pass may have removed this one. A pass added
                // during the loop is not in the copied ids and first runs next frame.
                if (auto it = s.ScenePasses.find(id); it != s.ScenePasses.end()) {
                    // A copy, so that a pass that removes itself does not destroy the function
                    // while it runs.
                    auto pass = it->second;
                    pass(sceneView);
                }
            }
            // Back to what the transparent meshes are drawn with.
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(GL_CW);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glActiveTexture(GL_TEXTURE0);
            // The passes may have bound anything, so the next draw must bind its own texture and
            // mesh.
            boundTexture = 0;
            boundMesh = nullptr;
            glBindTexture(GL_TEXTURE_2D, 0);
        }

        if (!s.Transparent.empty()) {
            // Uniforms belong to the program, so the camera and light values set before the opaque
            // meshes still hold.
            glUseProgram(s.Lit.Id());
            for (const DrawItem& item : s.Transparent) {
                draw(item);
            }
        }
    }

    // The state overlay passes are promised (see Renderer.h).
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(0);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!s.Overlays.empty()) {
        // Lets DrawDebugText assert that it is called from a pass, where the viewport size and GL
        // state are set up.
        s.InOverlay = true;
        s.TextViewportW = width;
        s.TextViewportH = height;
        // A pass may remove itself (or another) while running; walk a copy of the ids.
        std::vector<OverlayId> ids;
        for (const auto& [id, pass] : s.Overlays) {
            ids.push_back(id);
        }
        for (OverlayId id : ids) {
            if (auto it = s.Overlays.find(id); it != s.Overlays.end()) {
                // Copied for the same reason as the scene passes: the entry may be erased during
                // the call.
                auto pass = it->second;
                pass(width, height);
            }
        }
        s.InOverlay = false;
    }
}

// Has stb_easy_font turn the text into quads, uploads them as indexed triangles and draws them in
// one colour. It sets its own program and buffers, and relies on the overlay state for blending
// and for depth testing and culling being off.
void Renderer::DrawDebugText(std::string_view text, Vec2 position, float scale, Color color) {
    auto& s = *_state;
    assert(s.InOverlay && "DrawDebugText draws only inside an overlay pass");
    static thread_local std::vector<char> buffer;
    // Room for about four quads of 64 bytes per character, with a floor for short strings: 10
    // characters get 2700 bytes, 2 get 1024. The buffer is kept between calls to save allocations.
    buffer.resize(std::max<std::size_t>(text.size() * 270, 1024));
    // stb_easy_font takes a writable, null-terminated string, and a string_view is neither.
    std::string copy(text);
    const int quads =
        stb_easy_font_print(0.0f, 0.0f, copy.data(), nullptr, buffer.data(), static_cast<int>(buffer.size()));
    // Text with nothing visible, such as an empty string or spaces, gives no quads.
    if (quads <= 0) {
        return;
    }
    std::vector<std::uint16_t> indices;
    indices.reserve(static_cast<std::size_t>(quads) * 6);
    for (int q = 0; q < quads; ++q) {
        const auto v = static_cast<std::uint16_t>(q * 4);
        // Two triangles per quad sharing a diagonal: quad 1 starts at vertex 4 and gives 4, 5, 6
        // and 4, 6, 7.
        indices.insert(indices.end(),
                       {v, static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(v + 2), v,
                        static_cast<std::uint16_t>(v + 2), static_cast<std::uint16_t>(v + 3)});
    }
    glUseProgram(s.Text.Id());
    glBindVertexArray(s.TextVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.TextVbo);
    // Uploads only the part that was written, four vertices of 16 bytes per quad: 3 quads take 192
    // bytes.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads) * 4 * 16, buffer.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STREAM_DRAW);
    // Text is placed by its top-left corner; easy_font counts y downwards from there.
    glUniform4f(s.TextU.Placement, position.x, static_cast<float>(s.TextViewportH) - position.y, scale, 0.0f);
    glUniform2f(s.TextU.Viewport, static_cast<float>(s.TextViewportW), static_cast<float>(s.TextViewportH));
    glUniform4f(s.TextU.Color, color.R, color.G, color.B, color.A);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
    // Puts back the unbound vertex array and program that overlay passes are promised, so a pass
    // can go on drawing after text.
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace Engine
