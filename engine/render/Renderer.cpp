#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureSource.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Engine {

namespace {

// Default sunlight when the scene has none: from above, a little from the front and the left.
constexpr Vec3 DefaultLightDirection{0.35f, -0.8f, 0.5f};

// What one walk of the world gathers: the meshes in the view and the light.
struct MeshWalk {
    const CameraView& View;
    FrustumPlanes Planes;
    RenderFrame& Frame;
    RenderStats& Stats;
    const DirectionalLight* Light = nullptr;
    const RenderSettings* Settings = nullptr;

    void Visit(const SceneObject& object) {
        if (!object.ActiveSelf()) {
            return;
        }
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            const Component& component = object.ComponentAt(i);
            if (!component.Enabled()) {
                continue;
            }
            if (const auto* mesh = dynamic_cast<const MeshRenderer*>(&component)) {
                Add(object, *mesh);
            } else if (const auto* light = dynamic_cast<const DirectionalLight*>(&component)) {
                Light = Light != nullptr ? Light : light;
            } else if (const auto* settings = dynamic_cast<const RenderSettings*>(&component)) {
                Settings = Settings != nullptr ? Settings : settings;
            }
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            Visit(object.ChildAt(i));
        }
    }

    void Add(const SceneObject& object, const MeshRenderer& mesh) {
        MeshDraw draw;
        draw.Kind = mesh.Mesh();
        draw.Param = MeshParam(mesh);
        draw.Model = glm::scale(object.GetTransform().LocalToWorld(), MeshScale(mesh));
        draw.Material = &mesh.Material();
        draw.CastShadow = mesh.CastShadow();
        // The world box around the mesh's own box, and a sphere around that for culling.
        const Vec3 halfExtents = MeshHalfExtents(draw.Kind, draw.Param);
        const Vec3 centre(draw.Model[3]);
        for (int axis = 0; axis < 3; ++axis) {
            draw.HalfExtentsWorld += glm::abs(Vec3(draw.Model[axis])) * halfExtents[axis];
        }
        if (!CameraMath::Intersects(Planes, centre, glm::length(draw.HalfExtentsWorld))) {
            ++Stats.Culled;
            return;
        }
        draw.Depth = glm::dot(centre - View.Position, View.Forward());
        (mesh.Material().Transparent() ? Frame.Transparent : Frame.Opaque).push_back(draw);
    }
};

SceneLight LightOf(const DirectionalLight* light) {
    if (light == nullptr) {
        const Color c = DirectionalLight::DefaultColor;
        const Color a = DirectionalLight::DefaultAmbient;
        return {-glm::normalize(DefaultLightDirection), Vec3(c.R, c.G, c.B) * 0.75f, Vec3(a.R, a.G, a.B)};
    }
    const Color c = light->Color();
    const Color a = light->Ambient();
    return {-glm::normalize(light->Direction()), Vec3(c.R, c.G, c.B) * light->Intensity(),
            Vec3(a.R, a.G, a.B)};
}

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

// Whether one quad of the overlay hides everything drawn before it: solid, opaque everywhere,
// square-cornered and over every pixel.
bool CoversScreen(const std::vector<OverlayQuad>& overlay, int width, int height) {
    for (const OverlayQuad& q : overlay) {
        if (q.Fill != OverlayFill::Solid || q.Tint.A < 1.0f || (q.Gradient && q.TintTop.A < 1.0f) ||
            q.CornerRadius > 0.0f) {
            continue;
        }
        if (q.Box.X <= 0.0f && q.Box.Y <= 0.0f && q.Box.X + q.Box.Width >= static_cast<float>(width) &&
            q.Box.Y + q.Box.Height >= static_cast<float>(height)) {
            return true;
        }
    }
    return false;
}

}  // namespace

Renderer& Renderer::Install(World& world, std::unique_ptr<IRenderBackend> backend) {
    Renderer& renderer = world.AddModule(std::make_unique<Renderer>(world, std::move(backend)));
    renderer._renderCallback = world.AddPhaseCallback(FramePhase::Render, [&renderer, &world] {
        const Screen& screen = Screen::Of(world);
        renderer.Render(screen.Width(), screen.Height());
    });
    return renderer;
}

Renderer::Renderer(World& world, std::unique_ptr<IRenderBackend> backend)
    : _world(world), _backend(std::move(backend)), _textures([&world](std::string_view name) {
          return TextureSource::Resolve(world.GetApplication().ContentPath(), name);
      }) {
    if (_backend == nullptr) {
        throw std::invalid_argument("a renderer needs a backend to draw with");
    }
    Log::Debug("Renderer ready on {}", _backend->Description());
}

Renderer::~Renderer() {
    // Zero when the renderer was constructed directly and not through Install; then there is
    // nothing to remove.
    if (_renderCallback != 0) {
        _world.RemoveCallback(_renderCallback);
    }
}

Renderer::PassId Renderer::AddOverlayPass(OverlayPass pass) {
    const PassId id = _nextPass++;
    _overlayPasses.emplace(id, std::move(pass));
    return id;
}

void Renderer::RemoveOverlayPass(PassId id) {
    _overlayPasses.erase(id);
}

Renderer::PassId Renderer::AddScenePass(ScenePass pass) {
    const PassId id = _nextPass++;
    _scenePasses.emplace(id, std::move(pass));
    return id;
}

void Renderer::RemoveScenePass(PassId id) {
    _scenePasses.erase(id);
}

void Renderer::Render(int width, int height) {
    Camera* camera = Camera::Main(_world);
    BeginFrame(width, height, camera);
    // The overlay first: when one of its quads covers the whole screen opaquely (the loading
    // curtain), the 3D scene under it is neither gathered nor drawn, unless a hold has begun
    // whose scene the backend has not had yet.
    RunOverlayPasses();
    _stats.SceneCovered = CoversScreen(_frame.Overlay, width, height);
    const bool drawForHold = _hold != 0 && _holdDrawn != _hold;
    if (_stats.SceneCovered && !drawForHold) {
        _frame.HasCamera = false;
    } else if (camera != nullptr) {
        CameraView view = camera->View();
        view.Width = static_cast<float>(width);
        view.Height = static_cast<float>(height);
        _frame.ViewProjection = CameraMath::ProjectionMatrix(view) * CameraMath::ViewMatrix(view);
        // A hold shows the scene as its camera saw it: a camera that moves begins the hold anew, so
        // a camera move under a fade is drawn frame by frame.
        if (_hold != 0 && _holdDrawn == _hold && _frame.ViewProjection != _holdView) {
            _hold = ++_lastHold;
        }
        _holdDrawn = _hold;
        _holdView = _frame.ViewProjection;
        _frame.HoldScene = _hold;
        CollectMeshes(view);
        SortTransparent();
        CollectShadowMap();
        CollectShadows();
        RunScenePasses(view);
    } else {
        WarnIfNothingCanBeSeen();
    }
    _stats.DrawCalls = static_cast<int>(_frame.Opaque.size() + _frame.Transparent.size());
    _stats.ShadowsDrawn = static_cast<int>(_frame.Shadows.size());
    _backend->Draw(_frame, _textures);
}

void Renderer::BeginFrame(int width, int height, const Camera* camera) {
    _stats = {};
    _frame.Width = width;
    _frame.Height = height;
    _frame.SceneWidth = width;
    _frame.SceneHeight = height;
    _frame.Samples = 0;
    _frame.EdgeFilter = false;
    _frame.Sun = {};
    _settings = nullptr;
    _frame.Clear = camera != nullptr ? camera->ClearColor() : Camera::DefaultClearColor;
    _frame.HasCamera = camera != nullptr;
    _frame.HoldScene = _hold;
    _frame.ViewProjection = Mat4(1.0f);
    _frame.Light = {};
    // Cleared, not freed: the lists keep their memory from frame to frame.
    _frame.Opaque.clear();
    _frame.Shadows.clear();
    _frame.SceneTriangles.clear();
    _frame.Transparent.clear();
    _frame.Overlay.clear();
}

void Renderer::CollectMeshes(const CameraView& view) {
    _warnedNoCamera = false;
    MeshWalk walk{view, CameraMath::CalculateFrustumPlanes(view), _frame, _stats};
    for (std::size_t sc = 0; sc < _world.SceneCount(); ++sc) {
        const Scene& scene = _world.SceneAt(sc);
        for (std::size_t r = 0; r < scene.RootCount(); ++r) {
            walk.Visit(scene.RootAt(r));
        }
    }
    _frame.Light = LightOf(walk.Light);
    _settings = walk.Settings;
    if (_settings != nullptr) {
        RenderSettings::SceneSize(_settings->MaxScenePixels(), _frame.Width, _frame.Height, _frame.SceneWidth,
                                  _frame.SceneHeight);
        _frame.Samples = std::max(0, _settings->MsaaSamples());
        _frame.EdgeFilter = _settings->EdgeFilter();
    }
    // Round shapes as finely as their size on the scene's pixels needs: a sphere a few pixels
    // across does not get the triangles of one that fills the screen.
    const float pixelsPerUnit =
        static_cast<float>(_frame.SceneHeight) / (2.0f * std::tan(glm::radians(view.FieldOfView) * 0.5f));
    auto detail = [&](MeshDraw& draw) {
        // Measured at its nearest, where it is largest on the screen.
        const float nearest = draw.Depth - glm::length(draw.HalfExtentsWorld);
        if (nearest <= view.Near) {
            return;
        }
        const float radius =
            0.5f * std::max({glm::length(Vec3(draw.Model[0])), glm::length(Vec3(draw.Model[2])),
                             draw.Kind == MeshKind::Sphere ? glm::length(Vec3(draw.Model[1])) : 0.0f});
        draw.Detail = MeshDetail(draw.Kind, radius * pixelsPerUnit / nearest);
    };
    std::for_each(_frame.Opaque.begin(), _frame.Opaque.end(), detail);
    std::for_each(_frame.Transparent.begin(), _frame.Transparent.end(), detail);
}

void Renderer::CollectShadowMap() {
    if (!_shadowsEnabled || _settings == nullptr || _settings->ShadowMapSize() <= 0) {
        return;
    }
    // An orthographic box along the light, just around what casts: the map's texels are spent on
    // the casters, not on the background. What lies beyond its far side (a floor under them)
    // still compares as behind the casters, so it is shadowed as it should be.
    const Vec3 toLight = _frame.Light.ToLight;
    const Vec3 up = std::abs(toLight.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
    const Mat4 view = glm::lookAt(Vec3(0.0f), -toLight, up);
    Vec3 low(std::numeric_limits<float>::max());
    Vec3 high(std::numeric_limits<float>::lowest());
    bool any = false;
    auto include = [&](const MeshDraw& draw) {
        if (!draw.CastShadow) {
            return;
        }
        any = true;
        const Vec3 centre(draw.Model[3]);
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                            (corner & 4) ? 1.0f : -1.0f);
            const Vec3 p(view * Vec4(centre + sign * draw.HalfExtentsWorld, 1.0f));
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
    };
    for (const MeshDraw& draw : _frame.Opaque) {
        include(draw);
    }
    for (const MeshDraw& draw : _frame.Transparent) {
        include(draw);
    }
    if (!any) {
        return;
    }
    // A margin, so soft edges near the border of the box do not fall off it. The view looks down
    // -Z, so the nearest point has the highest z.
    const float margin = 0.05f * std::max(high.x - low.x, high.y - low.y) + 0.1f;
    const Mat4 projection = glm::ortho(low.x - margin, high.x + margin, low.y - margin, high.y + margin,
                                       -high.z - margin, -low.z + margin);
    _frame.Sun.MapSize = _settings->ShadowMapSize();
    _frame.Sun.ViewProjection = projection * view;
    _frame.Sun.Strength = std::clamp(_settings->ShadowStrength(), 0.0f, 1.0f);
}

void Renderer::SortTransparent() {
    // Stable, so equal depths keep scene order and the picture is the same every run.
    std::stable_sort(_frame.Transparent.begin(), _frame.Transparent.end(),
                     [](const MeshDraw& a, const MeshDraw& b) { return a.Depth > b.Depth; });
}

void Renderer::CollectShadows() {
    const float blobOpacity =
        _settings != nullptr ? _settings->BlobShadowOpacity() : RenderSettings::DefaultBlobShadowOpacity;
    if (!_shadowsEnabled || blobOpacity <= 0.0f) {
        return;
    }
    auto add = [this, blobOpacity](const MeshDraw& draw) {
        if (!draw.CastShadow) {
            return;
        }
        const Vec3 centre(draw.Model[3]);
        const Vec3 half = draw.HalfExtentsWorld;
        const float bottom = centre.y - half.y;
        const float top = centre.y + half.y;
        const float radius = std::max(half.x, half.z) * 1.4f;
        const float lift = bottom - _shadowPlaneHeight;
        // Things below the plane (the table itself) and flat things lying on it cast none.
        if (lift < -0.01f || top < _shadowPlaneHeight + 0.01f || radius <= 0.0f) {
            return;
        }
        const float opacity =
            blobOpacity * std::clamp(1.0f - lift / (radius * 4.0f), 0.0f, 1.0f) * draw.Material->Color().A;
        if (opacity <= 0.0f) {
            return;
        }
        const Mat4 model =
            glm::scale(glm::translate(Mat4(1.0f), Vec3(centre.x, _shadowPlaneHeight, centre.z)),
                       Vec3(radius * 2.0f, 1.0f, radius * 2.0f));
        _frame.Shadows.push_back({model, opacity});
    };
    for (const MeshDraw& draw : _frame.Opaque) {
        add(draw);
    }
    for (const MeshDraw& draw : _frame.Transparent) {
        add(draw);
    }
}

template <class Pass, class Call>
void Renderer::RunPasses(const std::map<PassId, Pass>& passes, Call call) {
    // A pass may remove itself or another while running: walk a copy of the ids, and run a copy of
    // each pass, so removing it mid-call does not destroy what is running.
    std::vector<PassId> ids;
    ids.reserve(passes.size());
    for (const auto& [id, pass] : passes) {
        ids.push_back(id);
    }
    for (PassId id : ids) {
        if (auto it = passes.find(id); it != passes.end()) {
            Pass pass = it->second;
            call(pass);
        }
    }
}

void Renderer::RunScenePasses(const CameraView& view) {
    SceneView sceneView;
    sceneView.ViewProjection = _frame.ViewProjection;
    sceneView.CameraPosition = view.Position;
    sceneView.CameraRight = view.Rotation * Vec3(1.0f, 0.0f, 0.0f);
    sceneView.CameraUp = view.Rotation * Vec3(0.0f, 1.0f, 0.0f);
    sceneView.Width = _frame.Width;
    sceneView.Height = _frame.Height;
    RunPasses(_scenePasses, [&](const ScenePass& pass) { pass(sceneView, _frame.SceneTriangles); });
}

void Renderer::RunOverlayPasses() {
    OverlayList list(_frame.Overlay, _textScratch, _frame.Width, _frame.Height);
    RunPasses(_overlayPasses, [&](const OverlayPass& pass) { pass(list); });
}

void Renderer::WarnIfNothingCanBeSeen() {
    if (_warnedNoCamera) {
        return;
    }
    for (std::size_t sc = 0; sc < _world.SceneCount(); ++sc) {
        const Scene& scene = _world.SceneAt(sc);
        for (std::size_t r = 0; r < scene.RootCount(); ++r) {
            if (HasMesh(scene.RootAt(r))) {
                Log::Warn("No enabled camera in the world: nothing but the background is drawn");
                _warnedNoCamera = true;
                return;
            }
        }
    }
}

}  // namespace Engine
