// The navigation agent walks straight over the floor plane and stops exactly on its goal.

#include "engine/core/SceneObject.h"
#include "engine/platform/NavigationAgent.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

struct WalkCase {
    Engine::Vec3 Start;
    Engine::Vec3 Goal;
    float Speed;
    int FramesBeforeArrival;  // at 60 frames per second
};

class AgentWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(AgentWalk, ArrivesOnTimeAndExactly) {
    const WalkCase c = GetParam();
    Testing::TestWorld tw;
    Engine::SceneObject& o = tw->CreateObject("Cube");
    o.GetTransform().SetPosition(c.Start);
    auto& agent = o.AddComponent<Engine::NavigationAgent>();
    agent.SetSpeed(c.Speed);
    agent.SetDestination(c.Goal);

    tw.Step(c.FramesBeforeArrival - 1);
    EXPECT_FALSE(agent.HasArrived());
    tw.Step(2);  // frame times summed as floats may leave the last step a hair short
    EXPECT_TRUE(agent.HasArrived());
    const Engine::Vec3 p = o.GetTransform().Position();
    EXPECT_EQ(p.x, c.Goal.x);
    EXPECT_EQ(p.z, c.Goal.z);
    EXPECT_EQ(p.y, c.Start.y) << "the agent keeps its height";
    tw.Step(10);
    EXPECT_EQ(o.GetTransform().Position(), p) << "and stays there";
}

// 6 units at 6 u/s: 60 frames; 1 unit at 60 u/s: one frame; a goal above the floor counts flat.
INSTANTIATE_TEST_SUITE_P(Cases, AgentWalk,
                         ::testing::Values(WalkCase{{0, 0, 0}, {6, 0, 0}, 6.0f, 60},
                                           WalkCase{{0, 0, 0}, {0, 0, 1}, 120.0f, 1},
                                           WalkCase{{1, 0.5f, 1}, {4, 9, 5}, 5.0f, 60}));

TEST(NavigationAgent, WalksAStraightLineFacingItsGoal) {
    Testing::TestWorld tw;
    Engine::SceneObject& o = tw->CreateObject("Cube");
    auto& agent = o.AddComponent<Engine::NavigationAgent>();
    agent.SetSpeed(1.0f);
    agent.SetDestination({3, 0, 4});
    tw.Step(30);
    const Engine::Vec3 p = o.GetTransform().Position();
    EXPECT_NEAR(glm::length(p), 0.5f, 1e-4f);
    EXPECT_NEAR(p.x / p.z, 0.75f, 1e-4f);
    EXPECT_NEAR(glm::dot(o.GetTransform().Forward(), Engine::Vec3(0.6f, 0, 0.8f)), 1.0f, 1e-4f);
}

TEST(NavigationAgent, WithoutADestinationOrWhenStoppedItStands) {
    Testing::TestWorld tw;
    Engine::SceneObject& o = tw->CreateObject("Cube");
    auto& agent = o.AddComponent<Engine::NavigationAgent>();
    tw.Step(5);
    EXPECT_EQ(o.GetTransform().Position(), Engine::Vec3(0.0f));
    agent.SetDestination({10, 0, 0});
    tw.Step(5);
    agent.Stop();
    const Engine::Vec3 p = o.GetTransform().Position();
    tw.Step(5);
    EXPECT_EQ(o.GetTransform().Position(), p);
}

}  // namespace
