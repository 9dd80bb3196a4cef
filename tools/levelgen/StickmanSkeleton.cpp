/*
 * Lays out the stick figure's bones once, then turns any pose into local transforms for the
 * animated ones. The constructor fills the bone list with parents ahead of their children, and the
 * other methods address bones by index, name or path in that list. Solving goes from the hips
 * outwards: the hips and spine are placed in figure space, each limb is solved there towards its
 * hand or foot, and the resulting world rotations are then made relative to the parent bone.
 * PointOf runs the same transforms forwards again, which gives a way to check where a solved bone
 * lands.
 */
#include "tools/levelgen/StickmanSkeleton.h"

#include "tools/levelgen/StickmanGeometry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Tools::LevelGen {

namespace {

namespace S = StickmanGeometry;

// A bone's place and rotation in figure space. Then() steps to a child: the child's offset is
// turned by the parent's rotation first, and the local rotation is multiplied on the right, so
// swapping either product would break the chain.
struct Frame {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};

    Frame Then(glm::vec3 offset, glm::quat local) const {
        return {Position + Rotation * offset, Rotation * local};
    }
    glm::vec3 Point(glm::vec3 offset) const { return Position + Rotation * offset; }
};

glm::quat Turn(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

// Yaw about Y, then pitch about X, then roll about Z, each in the frame the previous one left.
glm::quat YawPitchRoll(float yaw, float pitch, float roll) {
    return Turn(yaw, {0, 1, 0}) * Turn(pitch, {1, 0, 0}) * Turn(roll, {0, 0, 1});
}

// The rotation whose X axis is x and whose Y axis is y (x is made square to y).
glm::quat FromAxes(glm::vec3 x, glm::vec3 y) {
    // The bone direction y is kept exactly and only x is corrected, so a limb still points at its
    // joint when the hinge is slightly off. x must not be parallel to y, or nothing is left to
    // normalize; SolveChain passes a hinge that is square to both bones.
    y = glm::normalize(y);
    x = glm::normalize(x - glm::dot(x, y) * y);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, glm::cross(x, y))));
}

glm::vec3 AnyPerpendicular(glm::vec3 u) {
    // Expects a unit u. The Y axis is swapped for X once u comes within about 26 degrees of
    // vertical, because the cross product of nearly parallel vectors is too short to normalize.
    const glm::vec3 c = std::abs(u.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(u, c));
}

// A chain of two bones from root towards target, bending towards pole: the world rotations of
// the two bones, each with its -Y axis along the bone and its X axis the hinge.
void SolveChain(glm::vec3 root, glm::vec3 target, float a, float b, glm::vec3 pole, glm::quat& first,
                glm::quat& second) {
    glm::vec3 d = target - root;
    const float reach = glm::length(d);
    // A target on top of the root has no direction, so the chain then hangs straight down instead
    // of dividing by zero.
    const glm::vec3 u = reach > 1e-5f ? d / reach : glm::vec3(0, -1, 0);
    // Never quite straight, so the hinge keeps its side and the clips stay smooth.
    const float len = std::clamp(reach, std::abs(a - b) + 0.01f, (a + b) * 0.985f);
    // Law of cosines: how far along the line to the target the joint lies, and then how far out
    // from it. For a leg with both bones 0.5 and a target 0.8 away, along is 0.4 and out is 0.3.
    const float along = (a * a - b * b + len * len) / (2.0f * len);
    const float out = std::sqrt(std::max(0.0f, a * a - along * along));
    // Only the part of the pole square to the line can choose the bending side; when the pole lies
    // on that line, any side will do.
    glm::vec3 v = pole - glm::dot(pole, u) * u;
    v = glm::length(v) > 1e-5f ? glm::normalize(v) : AnyPerpendicular(u);
    const glm::vec3 joint = root + u * along + v * out;
    const glm::vec3 end = root + u * len;
    // The clamped length keeps the two bones from lining up, so this cross product never vanishes.
    const glm::vec3 hinge = glm::normalize(glm::cross(joint - root, end - joint));
    // Y points from the bone's far end back to its start, which makes the bone run along -Y, as
    // the offsets of elbows, hands, knees and feet expect.
    first = FromAxes(hinge, root - joint);
    second = FromAxes(hinge, joint - end);
}

}  // namespace

StickmanSkeleton::StickmanSkeleton() {
    // The grip hangs from the model and not from the hips, so it stays where the roll comes to
    // rest while the body bends.
    Add("Grip", -1, {0.0f, S::RollEndRadius, S::CatchDistance}, false);
    const int hips = Add("Hips", -1, {0.0f, 0.96f, 0.0f});
    Add("Carry", hips, {0.0f, 0.26f, S::CarryReach});
    const int spine = Add("Spine", hips, {0.0f, 0.03f, 0.0f});
    Add("Neck", spine, {0.0f, SpineLength, 0.0f});
    for (const char* side : {"L", "R"}) {
        const float x = side[0] == 'L' ? -1.0f : 1.0f;
        const int shoulder =
            Add(std::string("Shoulder ") + side, spine, {x * ShoulderHalfWidth, ShoulderHeight, 0});
        const int elbow = Add(std::string("Elbow ") + side, shoulder, {0.0f, -UpperArm, 0.0f});
        Add(std::string("Hand ") + side, elbow, {0.0f, -Forearm, 0.0f}, false);
    }
    for (const char* side : {"L", "R"}) {
        const float x = side[0] == 'L' ? -1.0f : 1.0f;
        const int hip = Add(std::string("Hip ") + side, hips, {x * HipHalfWidth, -0.02f, 0.0f});
        const int knee = Add(std::string("Knee ") + side, hip, {0.0f, -Thigh, 0.0f});
        Add(std::string("Foot ") + side, knee, {0.0f, -Shin, 0.0f}, false);
    }
}

int StickmanSkeleton::Add(const std::string& name, int parent, glm::vec3 offset, bool animated) {
    // The index returned here serves as the parent of later bones. Keep adding parents first,
    // because WriteSkeleton relies on that order.
    _bones.push_back({name, parent, offset, animated});
    return static_cast<int>(_bones.size()) - 1;
}

int StickmanSkeleton::Find(const std::string& name) const {
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        if (_bones[i].Name == name) {
            return static_cast<int>(i);
        }
    }
    // An unknown name throws, so a misspelt bone stops the run instead of yielding a wrong index.
    throw std::logic_error("the stick figure has no bone '" + name + "'");
}

std::string StickmanSkeleton::PathOf(int bone) const {
    std::string path = _bones[static_cast<std::size_t>(bone)].Name;
    for (int p = _bones[static_cast<std::size_t>(bone)].Parent; p >= 0;
         p = _bones[static_cast<std::size_t>(p)].Parent) {
        // Climbs to the top and puts each parent in front: "Elbow L" becomes "Hips/Spine/Shoulder
        // L/Elbow L". The model itself is not part of the path.
        path = _bones[static_cast<std::size_t>(p)].Name + "/" + path;
    }
    return path;
}

glm::vec3 StickmanSkeleton::PointOf(const std::vector<BonePose>& solved, const std::string& bone) const {
    std::vector<int> chain;
    for (int b = Find(bone); b >= 0; b = _bones[static_cast<std::size_t>(b)].Parent) {
        chain.insert(chain.begin(), b);
    }
    Frame frame;
    for (int b : chain) {
        const std::string path = PathOf(b);
        glm::vec3 position = _bones[static_cast<std::size_t>(b)].Offset;
        glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
        for (const BonePose& p : solved) {
            if (p.Path == path) {
                // A channel that is not animated keeps the bone's rest value. Hands and feet have
                // no solved entry at all and simply ride on the elbow or knee.
                position = p.AnimatesPosition ? p.Position : position;
                rotation = p.AnimatesRotation ? p.Rotation : rotation;
            }
        }
        frame = frame.Then(position, rotation);
    }
    return frame.Position;
}

std::vector<BonePose> StickmanSkeleton::Solve(const StickmanPose& pose) const {
    auto offset = [&](const char* name) { return _bones[static_cast<std::size_t>(Find(name))].Offset; };
    std::vector<BonePose> out;
    auto emit = [&](const char* name, glm::vec3 position, glm::quat rotation, bool animatesPosition,
                    bool animatesRotation = true) {
        out.push_back(
            {PathOf(Find(name)), position, glm::normalize(rotation), animatesPosition, animatesRotation});
    };

    const glm::quat hipsRotation = YawPitchRoll(pose.HipsYaw, pose.HipsPitch, pose.HipsRoll);
    const Frame hips{pose.Hips, hipsRotation};
    emit("Hips", pose.Hips, hipsRotation, true);

    // The pose gives Carry in figure space, but the bone is a child of the hips, so their move and
    // turn are undone here. With unturned hips at height 0.96, a Carry of (0, 1, 0.5) becomes (0,
    // 0.04, 0.5).
    const glm::vec3 carryLocal = glm::inverse(hipsRotation) * (pose.Carry - pose.Hips);
    emit("Carry", carryLocal, glm::quat(1, 0, 0, 0), true, false);

    const glm::quat spineLocal = YawPitchRoll(pose.SpineYaw, pose.SpinePitch, pose.SpineRoll);
    const Frame spine = hips.Then(offset("Spine"), spineLocal);
    emit("Spine", offset("Spine"), spineLocal, false);
    emit("Neck", offset("Neck"), YawPitchRoll(0.0f, pose.HeadPitch, pose.HeadRoll), false);

    // The roll's ends, where holding hands go.
    const glm::vec3 across = hipsRotation * glm::vec3(pose.GripSpan, 0.0f, 0.0f);
    // Without the clamp, a value above 1 would push the hands past the ends of the roll, since mix
    // extrapolates.
    const float hold = std::clamp(pose.HandsOnRoll, 0.0f, 1.0f);
    const glm::vec3 hand[2] = {glm::mix(pose.HandL, pose.Carry - across, hold),
                               glm::mix(pose.HandR, pose.Carry + across, hold)};
    const glm::vec3 foot[2] = {pose.FootL, pose.FootR};
    const char* const sides[2] = {"L", "R"};
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -1.0f : 1.0f;
        const std::string shoulder = std::string("Shoulder ") + sides[i];
        const std::string elbow = std::string("Elbow ") + sides[i];
        // Elbows back, down and out, as the spine is turned.
        const glm::vec3 elbowPole = spine.Rotation * glm::vec3(x * 0.4f, -0.3f, -0.85f);
        glm::quat upper, lower;
        SolveChain(spine.Point(offset(shoulder.c_str())), hand[i], UpperArm, Forearm, elbowPole, upper,
                   lower);
        // The solved rotation is in figure space; taking the spine's out leaves what the clip must
        // store. The elbow below is made relative to the upper arm in the same way.
        emit(shoulder.c_str(), offset(shoulder.c_str()), glm::inverse(spine.Rotation) * upper, false);
        emit(elbow.c_str(), offset(elbow.c_str()), glm::inverse(upper) * lower, false);
    }
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -1.0f : 1.0f;
        const std::string hip = std::string("Hip ") + sides[i];
        const std::string knee = std::string("Knee ") + sides[i];
        // Knees forward and a little out, as the hips are turned.
        const glm::vec3 kneePole = hipsRotation * glm::vec3(x * 0.35f, 0.0f, 1.0f);
        glm::quat thigh, shin;
        // Legs start from the hips' frame, not the spine's, so bending the spine leaves the feet
        // planted on their targets.
        SolveChain(hips.Point(offset(hip.c_str())), foot[i], Thigh, Shin, kneePole, thigh, shin);
        emit(hip.c_str(), offset(hip.c_str()), glm::inverse(hipsRotation) * thigh, false);
        emit(knee.c_str(), offset(knee.c_str()), glm::inverse(thigh) * shin, false);
    }
    return out;
}

}  // namespace Tools::LevelGen
