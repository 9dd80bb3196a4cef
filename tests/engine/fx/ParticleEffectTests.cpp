// Particle counts, lifetimes, the cone, gravity, curves over life, and confetti.

#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleEffect.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Engine::ParticleEffect;
using Engine::Vec2;
using Engine::Vec3;

// Equal ends make the lifetime range a fixed 1 s, so the tests can work out when particles die.
// The world owns the effect; the reference is good as long as tw lives.
ParticleEffect& MakeEffect(Testing::TestWorld& tw) {
    auto& fx = tw->CreateObject("Fx").AddComponent<ParticleEffect>();
    fx.SetStartLifetime({1.0f, 1.0f});
    return fx;
}

TEST(ParticleEffect, BurstsLeaveAtTheirTimesAndDieAtTheEndOfTheirLives) {
    Testing::TestWorld tw;  // 1/60 s frames
    ParticleEffect& fx = MakeEffect(tw);
    fx.SetDuration(1.0f);
    // Each entry is a time and a count. The later burst is listed first, so the result cannot
    // depend on the order given.
    fx.SetBursts({{0.5f, 7}, {0.0f, 20}});
    fx.SetStartLifetime({0.8f, 0.8f});
    fx.Play();
    EXPECT_EQ(fx.ParticleCount(), 20u) << "the burst at 0 leaves with Play";
    tw.StepSeconds(0.45f);
    EXPECT_EQ(fx.ParticleCount(), 20u);
    // At 0.55 s the second burst has joined: 20 + 7.
    tw.StepSeconds(0.1f);
    EXPECT_EQ(fx.ParticleCount(), 27u);
    tw.StepSeconds(0.3f);  // 0.85 s: the first burst is past its 0.8 s
    // The second burst left at 0.5 s and lives until 1.3 s, so its 7 are what remains.
    EXPECT_EQ(fx.ParticleCount(), 7u);
    EXPECT_TRUE(fx.IsPlaying());
    tw.StepSeconds(0.2f);  // 1.05 s
    EXPECT_FALSE(fx.IsPlaying()) << "not looping: ends after its duration";
    EXPECT_TRUE(fx.IsAlive()) << "while its last particles still fly";
    // At 1.35 s the second burst is past its end at 1.3 s too.
    tw.StepSeconds(0.3f);
    EXPECT_EQ(fx.ParticleCount(), 0u);
    EXPECT_FALSE(fx.IsAlive());
}

TEST(ParticleEffect, EmitsAtItsRateLoopsAndStopsEmittingOnStop) {
    Testing::TestWorld tw(0.1f);
    ParticleEffect& fx = MakeEffect(tw);
    fx.SetDuration(1.0f);
    fx.SetLooping(true);
    // Half particles must carry over between frames: 20 frames give 50, whereas rounding each
    // frame down would give 40.
    fx.SetEmissionRate(25.0f);  // 2.5 per frame
    fx.SetBursts({{0.0f, 3}});
    // Far longer than the 2.5 s simulated, so no death hides in the counts.
    fx.SetStartLifetime({10.0f, 10.0f});
    fx.Play();
    tw.Step(20);  // 2 s: 50 from the rate, 3 at Play and 3 more as each new cycle starts (1 s, 2 s)
    // 50 + 3 + 3 + 3.
    EXPECT_EQ(fx.ParticleCount(), 59u);
    fx.Stop();
    tw.Step(5);
    EXPECT_EQ(fx.ParticleCount(), 59u) << "flying particles live on, no new ones";
    fx.Clear();
    EXPECT_EQ(fx.ParticleCount(), 0u);
}

TEST(ParticleEffect, MaxParticlesCapsTheCount) {
    Testing::TestWorld tw;
    ParticleEffect& fx = MakeEffect(tw);
    fx.SetMaxParticles(5);
    // Ten times the cap, all in one burst; what does not fit is not created.
    fx.SetBursts({{0.0f, 50}});
    fx.Play();
    EXPECT_EQ(fx.ParticleCount(), 5u);
}

TEST(ParticleEffect, StartsInsideTheConeAndFalls) {
    Testing::TestWorld tw;
    ParticleEffect& fx = MakeEffect(tw);
    // Tilted so the cone points along +X instead of up.
    fx.GetTransform().SetEulerAngles({0, 0, -90});
    fx.GetTransform().SetPosition({1, 2, 3});
    // The shape and speed must be set before Play, because the burst at time 0 takes them as it
    // leaves.
    fx.SetConeAngle(20.0f);
    fx.SetStartSpeed({4.0f, 6.0f});
    fx.SetBursts({{0.0f, 200}});
    fx.Play();
    // The x part of a unit velocity is the cosine of its angle to +X, the tilted cone's axis, so
    // the smallest cosine belongs to the particle furthest from the axis.
    float smallestCos = 1.0f;
    for (const auto& p : fx.Particles()) {
        // No frame has run since Play, so every particle is still exactly at the effect's
        // position.
        EXPECT_EQ(p.Position, Vec3(1, 2, 3));
        const float speed = glm::length(p.Velocity);
        EXPECT_GE(speed, 4.0f - 1e-4f);
        EXPECT_LE(speed, 6.0f + 1e-4f);
        smallestCos = std::min(smallestCos, p.Velocity.x / speed);
    }
    // The widest angle may not exceed 20 degrees (cosine about 0.940), and the next check wants at
    // least one of the 200 beyond 15 degrees (about 0.966).
    EXPECT_GE(smallestCos, std::cos(20.0f * Engine::DegToRad) - 1e-4f);
    EXPECT_LT(smallestCos, std::cos(15.0f * Engine::DegToRad)) << "the cone is filled, not a line";

    fx.SetGravity(1.0f);
    // Read before stepping, to compare with the same particle later. It lives 1 s, so it outlasts
    // the six frames.
    const float vy = fx.Particles()[0].Velocity.y;
    tw.Step(6);
    // Six frames of 1/60 s are 0.1 s, so a gravity of 1 takes 0.981 off the upward speed.
    EXPECT_NEAR(fx.Particles()[0].Velocity.y, vy - 9.81f * 0.1f, 1e-3f);
}

TEST(ParticleEffect, SizeAndColourFollowTheirCurvesOverLife) {
    Testing::TestWorld tw(0.1f);
    ParticleEffect& fx = MakeEffect(tw);
    fx.SetStartSize({2.0f, 2.0f});
    // A straight line from 1 at birth to 0 at death, which multiplies the start size: 2 * 0.5 = 1
    // at half life.
    fx.SetSizeOverLife(Engine::Curve({{0, 1, 0, 0, Engine::CurveInterpolation::Linear},
                                      {1, 0, 0, 0, Engine::CurveInterpolation::Linear}}));
    fx.SetStartColors({{1, 0.5f, 0, 1}});
    // White throughout, so the start colour keeps its hue while alpha falls from 1 to 0.
    fx.SetColorOverLife({{{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}}});
    fx.SetBursts({{0.0f, 1}});
    fx.Play();
    tw.Step(5);  // half its life
    const auto& p = fx.Particles()[0];
    EXPECT_NEAR(fx.SizeOf(p), 1.0f, 1e-4f);
    const Engine::Color c = fx.ColorOf(p);
    EXPECT_FLOAT_EQ(c.G, 0.5f);
    EXPECT_NEAR(c.A, 0.5f, 1e-4f);
}

TEST(ParticleEffect, TheSameSeedGivesTheSameBurst) {
    // Each run has its own world, so the two share no state made here. The particles are copied
    // out because the world goes at the end of the lambda.
    auto run = [] {
        Testing::TestWorld tw;
        ParticleEffect& fx = MakeEffect(tw);
        fx.MakeConfetti();
        fx.Play();
        tw.Step(30);
        return std::vector<Engine::Particle>(fx.Particles().begin(), fx.Particles().end());
    };
    const auto a = run();
    const auto b = run();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Compared without tolerance: a repeat must match to the bit, not roughly.
        EXPECT_EQ(a[i].Position, b[i].Position);
    }
}

TEST(ParticleEffect, ConfettiIsManyColouredTumblingScraps) {
    Testing::TestWorld tw;
    ParticleEffect& fx = MakeEffect(tw);
    fx.MakeConfetti();
    fx.Play();
    tw.Step(20);
    std::set<std::tuple<float, float, float>> colours;
    std::set<int> rotations;
    for (const auto& p : fx.Particles()) {
        colours.insert({p.StartColor.R, p.StartColor.G, p.StartColor.B});
        // Groups rotations in steps of 30, so 95 falls in group 3; six groups cannot come from
        // scraps that share nearly one angle.
        rotations.insert(static_cast<int>(p.Rotation) / 30);
    }
    EXPECT_GE(colours.size(), 5u);
    EXPECT_GE(rotations.size(), 6u) << "scraps start at all angles";
    // Camera-facing quads: they lie in the camera's plane and are oblong.
    const Vec3 right(1, 0, 0);
    const Vec3 up(0, 1, 0);
    // With these axes the camera's plane is XY, so all corners of a quad should share one z.
    const auto quads = fx.BuildQuads(right, up);
    ASSERT_EQ(quads.size(), fx.ParticleCount());
    int oblong = 0;
    for (const auto& q : quads) {
        EXPECT_NEAR(q.Corners[0].z, q.Corners[2].z, 1e-4f);
        // Corner 0 is next to corners 1 and 3, so these two edges are the quad's width and height.
        const float w = glm::length(q.Corners[1] - q.Corners[0]);
        const float h = glm::length(q.Corners[3] - q.Corners[0]);
        // Counts as oblong when the height is under nine tenths of the width; more than half must
        // be.
        oblong += h < 0.9f * w ? 1 : 0;
    }
    EXPECT_GT(oblong, static_cast<int>(quads.size()) / 2);
    // Most of them rise first, then drift down: after two seconds the cloud is falling.
    tw.StepSeconds(1.5f);
    // A sum, not divided by the count, as its sign is all that is checked. With no particles left
    // it would stay 0 and fail the check.
    float meanVy = 0.0f;
    for (const auto& p : fx.Particles()) {
        meanVy += p.Velocity.y;
    }
    EXPECT_LT(meanVy, 0.0f);
}

}  // namespace
