#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

// At full detail; each coarser level halves them.
constexpr int FullSegments = 32;      // around cylinders and tubes
constexpr int FullSphereSlices = 24;  // around spheres and capsules
constexpr int FullSphereStacks = 16;  // from pole to pole
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;
// How far (in pixels) a coarser outline may fall inside the true one before a finer level is used.
constexpr float MaxOutlineErrorPixels = 0.25f;

int Around(MeshKind kind, int detail) {
    const bool round = kind == MeshKind::Sphere || kind == MeshKind::Capsule;
    return (round ? FullSphereSlices : FullSegments) >> detail;
}

class Builder {
public:
    Builder(MeshData& mesh, int detail)
        : _mesh(mesh),
          _segments(FullSegments >> detail),
          _sphereSlices(FullSphereSlices >> detail),
          _sphereStacks(FullSphereStacks >> detail) {}

    std::uint16_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        _mesh.Vertices.push_back({p, n, uv});
        return static_cast<std::uint16_t>(_mesh.Vertices.size() - 1);
    }

    // Adds the triangle wound so that it faces the way its vertices' normals do; that keeps every
    // shape's winding right by construction. Degenerate triangles (at a sphere's poles) are dropped.
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        const MeshVertex& va = _mesh.Vertices[a];
        const MeshVertex& vb = _mesh.Vertices[b];
        const MeshVertex& vc = _mesh.Vertices[c];
        const Vec3 face = glm::cross(vb.Position - va.Position, vc.Position - va.Position);
        if (glm::dot(face, face) < 1e-14f) {
            return;
        }
        const Vec3 wanted = va.Normal + vb.Normal + vc.Normal;
        if (glm::dot(face, wanted) < 0.0f) {
            std::swap(b, c);
        }
        _mesh.Indices.insert(_mesh.Indices.end(), {a, b, c});
    }

    void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // A flat face: centre, two half-axes.
    void Face(Vec3 centre, Vec3 u, Vec3 v) {
        const Vec3 n = glm::normalize(glm::cross(u, v));
        const auto a = Vertex(centre - u - v, n, {0, 0});
        const auto b = Vertex(centre + u - v, n, {1, 0});
        const auto c = Vertex(centre + u + v, n, {1, 1});
        const auto d = Vertex(centre - u + v, n, {0, 1});
        Quad(a, b, c, d);
    }

    // A band around Y at radius r from y0 to y1; outward or inward normals.
    void Band(float r, float y0, float y1, bool outward) {
        const auto first = static_cast<std::uint16_t>(_mesh.Vertices.size());
        for (int i = 0; i <= _segments; ++i) {
            const float t = static_cast<float>(i) / _segments;
            const float a = t * TwoPi;
            const Vec3 radial(std::cos(a), 0.0f, std::sin(a));
            const Vec3 n = outward ? radial : -radial;
            Vertex(radial * r + Vec3(0, y0, 0), n, {t, 0.0f});
            Vertex(radial * r + Vec3(0, y1, 0), n, {t, 1.0f});
        }
        for (int i = 0; i < _segments; ++i) {
            const auto b0 = static_cast<std::uint16_t>(first + i * 2);
            Quad(b0, static_cast<std::uint16_t>(b0 + 2), static_cast<std::uint16_t>(b0 + 3),
                 static_cast<std::uint16_t>(b0 + 1));
        }
    }

    // A flat ring (inner 0: a disc) at height y, facing up or down.
    void Ring(float inner, float outer, float y, bool up) {
        const Vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
        const auto first = static_cast<std::uint16_t>(_mesh.Vertices.size());
        for (int i = 0; i <= _segments; ++i) {
            const float a = static_cast<float>(i) / _segments * TwoPi;
            const Vec3 radial(std::cos(a), 0.0f, std::sin(a));
            const Vec3 pi = radial * inner + Vec3(0, y, 0);
            const Vec3 po = radial * outer + Vec3(0, y, 0);
            Vertex(pi, n, {pi.x + 0.5f, pi.z + 0.5f});
            Vertex(po, n, {po.x + 0.5f, po.z + 0.5f});
        }
        for (int i = 0; i < _segments; ++i) {
            const auto v0 = static_cast<std::uint16_t>(first + i * 2);
            Quad(v0, static_cast<std::uint16_t>(v0 + 1), static_cast<std::uint16_t>(v0 + 3),
                 static_cast<std::uint16_t>(v0 + 2));
        }
    }

    // Rings of latitude from the south pole to the north, the lower half moved down by
    // halfGap and the upper half up by it (0: a sphere; more: a capsule).
    void RoundShape(float halfGap, float totalHeight) {
        const auto first = static_cast<std::uint16_t>(_mesh.Vertices.size());
        int rings = 0;
        auto addRing = [&](float lat, float yOffset) {
            for (int i = 0; i <= _sphereSlices; ++i) {
                const float t = static_cast<float>(i) / _sphereSlices;
                const float a = t * TwoPi;
                const Vec3 n(std::cos(lat) * std::cos(a), std::sin(lat), std::cos(lat) * std::sin(a));
                const Vec3 p = n * 0.5f + Vec3(0, yOffset, 0);
                Vertex(p, n, {t, p.y / totalHeight + 0.5f});
            }
            ++rings;
        };
        const int half = _sphereStacks / 2;
        for (int s = 0; s <= half; ++s) {
            addRing(-std::numbers::pi_v<float> * 0.5f + std::numbers::pi_v<float> * 0.5f * s / half,
                    -halfGap);
        }
        for (int s = 0; s <= half; ++s) {
            addRing(std::numbers::pi_v<float> * 0.5f * s / half, halfGap);
        }
        const int stride = _sphereSlices + 1;
        for (int r = 0; r + 1 < rings; ++r) {
            for (int i = 0; i < _sphereSlices; ++i) {
                const auto a = static_cast<std::uint16_t>(first + r * stride + i);
                const auto b = static_cast<std::uint16_t>(a + stride);
                Quad(a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(b + 1), b);
            }
        }
    }

private:
    MeshData& _mesh;
    const int _segments;
    const int _sphereSlices;
    const int _sphereStacks;
};

}  // namespace

MeshData BuildMesh(MeshKind kind, float param, int detail) {
    MeshData mesh;
    mesh.HalfExtents = MeshHalfExtents(kind, param);
    Builder b(mesh, std::clamp(detail, 0, MeshDetailLevels - 1));
    switch (kind) {
        case MeshKind::Box:
            b.Face({0.5f, 0, 0}, {0, 0, -0.5f}, {0, 0.5f, 0});
            b.Face({-0.5f, 0, 0}, {0, 0, 0.5f}, {0, 0.5f, 0});
            b.Face({0, 0.5f, 0}, {0.5f, 0, 0}, {0, 0, -0.5f});
            b.Face({0, -0.5f, 0}, {0.5f, 0, 0}, {0, 0, 0.5f});
            b.Face({0, 0, 0.5f}, {0.5f, 0, 0}, {0, 0.5f, 0});
            b.Face({0, 0, -0.5f}, {-0.5f, 0, 0}, {0, 0.5f, 0});
            break;
        case MeshKind::Cylinder:
            b.Band(0.5f, -0.5f, 0.5f, true);
            b.Ring(0.0f, 0.5f, 0.5f, true);
            b.Ring(0.0f, 0.5f, -0.5f, false);
            break;
        case MeshKind::Tube: {
            const float inner = 0.5f * std::clamp(param, 0.01f, 0.99f);
            b.Band(0.5f, -0.5f, 0.5f, true);
            b.Band(inner, -0.5f, 0.5f, false);
            b.Ring(inner, 0.5f, 0.5f, true);
            b.Ring(inner, 0.5f, -0.5f, false);
            break;
        }
        case MeshKind::Sphere:
            b.RoundShape(0.0f, 1.0f);
            break;
        case MeshKind::Capsule: {
            const float height = std::max(param, 1.0f);
            b.RoundShape((height - 1.0f) * 0.5f, height);
            break;
        }
        case MeshKind::Plane:
            b.Face({0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f});
            // The face's normal comes out as -Y from that pair of axes; a table top faces up.
            for (auto& v : mesh.Vertices) {
                v.Normal = {0, 1, 0};
            }
            mesh.Indices.clear();
            b.Quad(0, 1, 2, 3);
            break;
        case MeshKind::Quad:
            b.Face({0, 0, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0});
            // Seen from -Z, u should still grow to the right.
            for (auto& v : mesh.Vertices) {
                v.Uv.x = 1.0f - v.Uv.x;
            }
            break;
    }
    return mesh;
}

Vec3 MeshHalfExtents(MeshKind kind, float param) {
    switch (kind) {
        case MeshKind::Capsule:
            return {0.5f, std::max(param, 1.0f) * 0.5f, 0.5f};
        case MeshKind::Plane:
            return {0.5f, 0.0f, 0.5f};
        case MeshKind::Quad:
            return {0.5f, 0.5f, 0.0f};
        default:
            return Vec3(0.5f);
    }
}

int MeshDetail(MeshKind kind, float radiusPixels) {
    if (kind != MeshKind::Cylinder && kind != MeshKind::Tube && kind != MeshKind::Sphere &&
        kind != MeshKind::Capsule) {
        return 0;
    }
    // A regular n-gon of radius r falls short of its circle by r (1 - cos(pi / n)) between corners.
    int detail = 0;
    while (detail + 1 < MeshDetailLevels &&
           radiusPixels * (1.0f - std::cos(std::numbers::pi_v<float> /
                                           static_cast<float>(Around(kind, detail + 1)))) <=
               MaxOutlineErrorPixels) {
        ++detail;
    }
    return detail;
}

float MeshParam(const MeshRenderer& renderer) {
    auto round = [](float v) { return std::round(v * 100.0f) / 100.0f; };
    switch (renderer.Mesh()) {
        case MeshKind::Tube:
            return round(std::clamp(renderer.InnerRadius(), 0.01f, 0.99f));
        case MeshKind::Capsule: {
            const Vec3 s = renderer.Size();
            return round(s.x > 0.0f ? std::max(s.y / s.x, 1.0f) : 1.0f);
        }
        default:
            return 0.0f;
    }
}

Vec3 MeshScale(const MeshRenderer& renderer) {
    const Vec3 s = renderer.Size();
    if (renderer.Mesh() == MeshKind::Capsule) {
        return {s.x, s.x, s.x};
    }
    return s;
}

}  // namespace Engine
