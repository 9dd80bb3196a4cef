// Confetti drawn for real on an offscreen GL context: the scraps show in their own colours above
// the effect, and the opaque scene in front of them hides them.

#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/ParticleRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "tests/support/offscreen/OffscreenTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using namespace Engine;

constexpr int Width = 180;
constexpr int Height = 320;
constexpr Color Clear{0.1f, 0.1f, 0.12f, 1.0f};

// A camera at the origin looking along +Z; confetti 6 units ahead and a little low, shooting up.
class ConfettiRender : public Testing::OffscreenTest {
protected:
    ConfettiRender() : OffscreenTest(Width, Height) {}
    void SetUp() override {
        OffscreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        Particles = &ParticleRenderer::Install(World(), GetRenderer());
        World().CreateObject("Camera").AddComponent<Camera>().SetClearColor(Clear);
        SceneObject& o = World().CreateObject("Confetti");
        o.GetTransform().SetPosition({0.0f, -2.5f, 6.0f});
        Effect = &o.AddComponent<ParticleEffect>();
        Effect->MakeConfetti();
    }

    // Pixels in rows [fromRow, toRow) (counted from the bottom) that show one of the colours the
    // live scraps are drawn in now.
    int ConfettiPixels(const Image& image, int fromRow, int toRow) const {
        std::vector<Color> colours;
        for (const Particle& p : Effect->Particles()) {
            colours.push_back(Effect->ColorOf(p));
        }
        int count = 0;
        for (int y = fromRow; y < toRow; ++y) {
            for (int x = 0; x < Width; ++x) {
                const std::uint8_t* px = image.At(x, Height - 1 - y);
                for (const Color& c : colours) {
                    if (std::abs(px[0] - c.R * 255.0f) < 4 && std::abs(px[1] - c.G * 255.0f) < 4 &&
                        std::abs(px[2] - c.B * 255.0f) < 4) {
                        ++count;
                        break;
                    }
                }
            }
        }
        return count;
    }

    ParticleRenderer* Particles = nullptr;
    ParticleEffect* Effect = nullptr;
};

// The effect sits at (0, -2.5, 6): on screen at about row 160 - 2.5 / (6 tan 30°) * 160 = 45.
constexpr int EffectRow = 45;

TEST_F(ConfettiRender, ABurstShowsItsColoursAboveTheEffectAfterAMoment) {
    Frame("confetti_before");
    ASSERT_EQ(Particles->LastQuadCount(), 0);

    Effect->Play();
    Tw().StepSeconds(0.35f);
    const Image image = Frame("confetti_burst");
    EXPECT_GT(Particles->LastQuadCount(), 40);
    EXPECT_GT(ConfettiPixels(image, EffectRow + 20, Height), 150) << "scraps flew up from the effect";
    EXPECT_LT(ConfettiPixels(image, 0, EffectRow - 15), 20) << "and not down";
}

TEST_F(ConfettiRender, AnOpaqueWallInFrontHidesTheConfettiBehindIt) {
    SceneObject& wall = World().CreateObject("Wall");
    wall.GetTransform().SetPosition({0.0f, 0.0f, 3.0f});
    auto& mesh = wall.AddComponent<MeshRenderer>();
    mesh.SetMesh(MeshKind::Box);
    mesh.SetSize({6.0f, 6.0f, 0.2f});
    mesh.SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    mesh.SetCastShadow(false);

    Effect->Play();
    Tw().StepSeconds(0.35f);
    const Image image = Frame("confetti_hidden");
    EXPECT_GT(Particles->LastQuadCount(), 40) << "the scraps are there and drawn";
    EXPECT_EQ(ConfettiPixels(image, 0, Height), 0) << "but the depth test keeps them behind the wall";
}

// One large particle standing still in the middle of the view, drawn as a square scrap or as a
// disc: a disc leaves everything outside its circle untouched, whatever its turn, and is solid at
// its centre; a square reaches beyond that circle with its corners.
class ParticleShapeRender : public ConfettiRender, public ::testing::WithParamInterface<ParticleShape> {};

TEST_P(ParticleShapeRender, ADiscStaysInsideItsCircleAndASquareReachesPastIt) {
    Effect->GetObject().GetTransform().SetPosition({0.0f, 0.0f, 6.0f});
    Effect->SetBursts({{0.0f, 1}});
    Effect->SetStartSpeed({0.0f, 0.0f});
    Effect->SetStartSize({3.0f, 3.0f});
    Effect->SetStartLifetime({10.0f, 10.0f});
    Effect->SetGravity(0.0f);
    Effect->SetAspect(1.0f);
    Effect->SetFlutter(0.0f);
    Effect->SetStartColors({{1.0f, 0.0f, 0.0f, 1.0f}});
    Effect->SetColorOverLife({});
    Effect->SetShape(GetParam());
    Effect->Play();
    const Image image = Frame(GetParam() == ParticleShape::Disc ? "particle_disc" : "particle_square");
    ASSERT_EQ(Particles->LastQuadCount(), 1);

    const Camera& camera = *Camera::Main(World());
    const Vec3 centre = camera.WorldToScreenPoint({0.0f, 0.0f, 6.0f});
    const float radius = camera.WorldToScreenPoint({1.5f, 0.0f, 6.0f}).x - centre.x;  // half the quad
    auto isRed = [](const std::uint8_t* px) { return px[0] > 200 && px[1] < 40 && px[2] < 40; };
    auto isClear = [](const std::uint8_t* px) {
        return std::abs(px[0] - Clear.R * 255.0f) < 3 && std::abs(px[1] - Clear.G * 255.0f) < 3 &&
               std::abs(px[2] - Clear.B * 255.0f) < 3;
    };
    EXPECT_TRUE(isRed(image.At(static_cast<int>(centre.x), Height - 1 - static_cast<int>(centre.y))));
    int outside = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const float r = std::hypot(x + 0.5f - centre.x, y + 0.5f - centre.y);
            if (r > radius + 1.5f && !isClear(image.At(x, Height - 1 - y))) {
                ++outside;
            }
        }
    }
    if (GetParam() == ParticleShape::Disc) {
        EXPECT_EQ(outside, 0);
    } else {
        EXPECT_GT(outside, 500);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ParticleShapeRender,
                         ::testing::Values(ParticleShape::Square, ParticleShape::Disc), [](const auto& info) {
                             return info.param == ParticleShape::Disc ? "Disc" : "Square";
                         });

}  // namespace
