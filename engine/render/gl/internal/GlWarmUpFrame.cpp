#include "engine/render/gl/internal/GlWarmUpFrame.h"

#include "engine/render/Material.h"

#include <array>
#include <cstddef>

namespace Engine::Internal {

namespace {

MeshDraw Box(const Material& material, Vec3 position, bool castShadow) {
    MeshDraw draw;
    draw.Kind = MeshKind::Box;
    draw.Model = glm::translate(Mat4(1.0f), position) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    draw.Material = &material;
    draw.HalfExtentsWorld = Vec3(0.25f);
    draw.CastShadow = castShadow;
    return draw;
}

}  // namespace

RenderFrame MakeWarmUpFrame(int width, int height) {
    // Textured, with the textures made in code that the game's scenes are made of: each is made
    // and uploaded with its mip chain here, not on the frame the level first shows.
    static const std::array<Material, 3> Solids = [] {
        std::array<Material, 3> solids;
        const char* names[] = {"paper", "wood", "tiles"};
        for (std::size_t i = 0; i < solids.size(); ++i) {
            solids[i].SetColor({0.9f, 0.9f, 0.9f, 1.0f});
            solids[i].SetTexture(names[i]);
        }
        return solids;
    }();
    static const Material SeeThrough = [] {
        Material m(Color{0.5f, 0.7f, 0.9f, 0.5f});
        m.SetTransparent(true);
        return m;
    }();
    RenderFrame frame;
    frame.Width = width;
    frame.Height = height;
    frame.SceneWidth = width;
    frame.SceneHeight = height;
    frame.EdgeFilter = true;
    frame.Clear = {0.2f, 0.3f, 0.4f, 1.0f};
    frame.HasCamera = true;
    // Clip space as the world: the boxes at the middle of the screen, in front of the far plane.
    frame.ViewProjection = Mat4(1.0f);
    frame.Light = {{0.3f, 0.9f, -0.3f}, {1.0f, 1.0f, 1.0f}, {0.3f, 0.3f, 0.3f}};
    frame.Sun.MapSize = 16;
    frame.Sun.ViewProjection = Mat4(1.0f);
    frame.Sun.Strength = 0.5f;
    for (std::size_t i = 0; i < Solids.size(); ++i) {
        frame.Opaque.push_back(Box(Solids[i], {-0.3f, 0.1f * static_cast<float>(i), 0.2f}, true));
    }
    frame.Shadows.push_back({glm::scale(Mat4(1.0f), Vec3(0.5f)), 0.5f});
    for (const Vec3 p : {Vec3(0.0f, 0.0f, 0.1f), Vec3(0.2f, 0.0f, 0.1f), Vec3(0.0f, 0.2f, 0.1f)}) {
        frame.SceneTriangles.push_back({p, Color{1.0f, 0.8f, 0.2f, 0.8f}, Vec3(0.0f, 0.0f, 1.0f)});
    }
    frame.Transparent.push_back(Box(SeeThrough, {0.3f, 0.0f, 0.0f}, false));
    return frame;
}

}  // namespace Engine::Internal
