#pragma once
// A world stepped at 0.25 s per frame with its tween system and one target object, so that the
// values at chosen times fall on whole frames.

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace Testing {

inline bool SameRotation(Engine::Quat a, Engine::Quat b, float tolerance = 1e-4f) {
    return std::abs(glm::dot(glm::normalize(a), glm::normalize(b))) > 1.0f - tolerance;
}

class TweenTest : public ::testing::Test {
protected:
    static constexpr float Dt = 0.25f;
    TestWorld tw{Dt};
    Engine::Tween::TweenSystem& tweens = Engine::Tween::TweenSystem::Of(tw.World());
    Engine::SceneObject& obj = tw->CreateObject("Target");
    Engine::Transform& tr = obj.GetTransform();
};

}  // namespace Testing
