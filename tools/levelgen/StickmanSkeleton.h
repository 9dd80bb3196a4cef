#pragma once
// The bones of the stick figure and the posing that turns a few intentions (where the hips are,
// how far the spine bends, where the hands and feet should be, where the roll is carried) into
// every bone's local transform. Arms and legs are two-bone chains solved towards their targets,
// elbows pointing back and out, knees forward and out; a hand that cannot reach stops short with
// the arm almost straight. The figure's clips are these poses sampled over time.

#include "tools/levelgen/StickmanGeometry.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace Tools::LevelGen {

// Figure space: feet on y = 0, +z where the figure looks. Angles in degrees.
struct StickmanPose {
    glm::vec3 Hips{0.0f, 0.96f, 0.0f};
    float HipsYaw = 0.0f;  // about Y, applied first, then pitch about X and roll about Z
    float HipsPitch = 0.0f;
    float HipsRoll = 0.0f;
    float SpineYaw = 0.0f;
    float SpinePitch = 0.0f;  // positive bends forward
    float SpineRoll = 0.0f;
    float HeadPitch = 0.0f;
    float HeadRoll = 0.0f;
    glm::vec3 HandL{-0.3f, 0.6f, 0.1f};
    glm::vec3 HandR{0.3f, 0.6f, 0.1f};
    glm::vec3 FootL{-0.14f, 0.07f, 0.0f};
    glm::vec3 FootR{0.14f, 0.07f, 0.0f};
    // The carrying point, in figure space; it turns with the hips.
    glm::vec3 Carry{0.0f, 1.0f, 0.5f};
    // 0: the hands go to HandL and HandR; 1: they hold the ends of the roll at Carry, GripSpan
    // apart to each side; in between, on the way.
    float HandsOnRoll = 0.0f;
    float GripSpan = StickmanGeometry::GripHalfSpan;
};

struct BonePose {
    std::string Path;  // from the figure's model: "Hips/Spine/Shoulder L"
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool AnimatesPosition = false;
    bool AnimatesRotation = true;
};

class StickmanSkeleton {
public:
    struct Bone {
        std::string Name;
        int Parent = -1;  // index into Bones(); -1 is the model
        glm::vec3 Offset{0.0f};
        bool Animated = true;  // driven by the clips (the hands, the feet and the grip are not)
    };

    StickmanSkeleton();

    const std::vector<Bone>& Bones() const { return _bones; }
    std::string PathOf(int bone) const;
    int Find(const std::string& name) const;

    // Every animated bone's local transform for the pose, in the order of Bones().
    std::vector<BonePose> Solve(const StickmanPose& pose) const;
    // Where a bone ends up in figure space when the solved transforms are applied down the chain.
    glm::vec3 PointOf(const std::vector<BonePose>& solved, const std::string& bone) const;

    static constexpr float UpperArm = 0.44f;
    static constexpr float Forearm = 0.42f;
    static constexpr float Thigh = 0.5f;
    static constexpr float Shin = 0.5f;
    static constexpr float SpineLength = 0.6f;
    static constexpr float ShoulderHeight = 0.54f;  // along the spine
    static constexpr float ShoulderHalfWidth = 0.12f;
    static constexpr float HipHalfWidth = 0.11f;
    static constexpr float HeadRadius = 0.22f;

private:
    int Add(const std::string& name, int parent, glm::vec3 offset, bool animated = true);

    std::vector<Bone> _bones;
};

}  // namespace Tools::LevelGen
