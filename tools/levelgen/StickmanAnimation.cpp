#include "tools/levelgen/StickmanAnimation.h"

#include "tools/levelgen/StickmanGeometry.h"
#include "tools/levelgen/StickmanSkeleton.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Tools::LevelGen {

namespace {

namespace G = StickmanGeometry;
using Json = nlohmann::ordered_json;

constexpr float FrameRate = 30.0f;
constexpr float Pi = 3.14159265f;
constexpr int GrabFrames = 39;  // what the game's grab check counts in
constexpr float GrabFrame = 17.0f;

// Rounded in double precision, so the file holds 1.03 and not 1.0299999713897705.
double Round(float v, double step) {
    return std::round(static_cast<double>(v) / step) * step;
}

float Smooth(float from, float to, float t) {
    const float u = std::clamp((t - from) / (to - from), 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}

glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float u) {
    return a + (b - a) * u;
}

// --- Sampling ------------------------------------------------------------------------------------

struct Sample {
    float Time;
    float Value;
};

// Drops the samples a straight line through their neighbours already gives (within tolerance).
std::vector<Sample> Reduce(const std::vector<Sample>& s, float tolerance) {
    if (s.size() <= 2) {
        return s;
    }
    std::vector<Sample> out{s.front()};
    std::size_t anchor = 0;
    for (std::size_t next = 2; next < s.size(); ++next) {
        // Could the segment anchor .. next stand for every sample between them?
        bool fits = true;
        for (std::size_t k = anchor + 1; k < next && fits; ++k) {
            const float u = (s[k].Time - s[anchor].Time) / (s[next].Time - s[anchor].Time);
            fits =
                std::abs(s[anchor].Value + (s[next].Value - s[anchor].Value) * u - s[k].Value) <= tolerance;
        }
        if (!fits) {
            anchor = next - 1;
            out.push_back(s[anchor]);
        }
    }
    out.push_back(s.back());
    // A curve that never moves needs one key.
    const bool flat = std::all_of(out.begin(), out.end(), [&](const Sample& k) {
        return std::abs(k.Value - out.front().Value) <= tolerance;
    });
    if (flat) {
        out.resize(1);
    }
    return out;
}

Json Curve(const std::string& path, const std::string& property, const std::vector<Sample>& samples,
           float tolerance) {
    Json keys = Json::array();
    for (const Sample& k : Reduce(samples, tolerance)) {
        keys.push_back(Json{{"time", Round(k.Time, 1e-4)}, {"value", Round(k.Value, 1e-4)}});
    }
    return Json{{"path", path}, {"property", property}, {"keys", std::move(keys)}};
}

// Samples the pose at every frame of the clip and writes one curve per animated channel.
Json Clip(const StickmanSkeleton& skeleton, const std::string& name, float length, bool loop,
          const std::function<StickmanPose(float)>& poseAt) {
    const int frames = static_cast<int>(std::lround(length * FrameRate));
    std::vector<std::vector<BonePose>> poses;
    for (int f = 0; f <= frames; ++f) {
        poses.push_back(skeleton.Solve(poseAt(static_cast<float>(f) / FrameRate)));
        // q and -q are one rotation; keep neighbours on the same side so the keys blend the short way.
        if (poses.size() > 1) {
            for (std::size_t b = 0; b < poses.back().size(); ++b) {
                if (glm::dot(poses.back()[b].Rotation, poses[poses.size() - 2][b].Rotation) < 0.0f) {
                    poses.back()[b].Rotation = -poses.back()[b].Rotation;
                }
            }
        }
    }
    Json curves = Json::array();
    const std::vector<BonePose>& first = poses.front();
    for (std::size_t b = 0; b < first.size(); ++b) {
        auto channel = [&](const char* property, auto value, float tolerance) {
            std::vector<Sample> samples;
            for (int f = 0; f <= frames; ++f) {
                samples.push_back(
                    {static_cast<float>(f) / FrameRate, value(poses[static_cast<std::size_t>(f)][b])});
            }
            curves.push_back(Curve(first[b].Path, property, samples, tolerance));
        };
        if (first[b].AnimatesPosition) {
            channel(
                "localPosition.x", [](const BonePose& p) { return p.Position.x; }, 0.002f);
            channel(
                "localPosition.y", [](const BonePose& p) { return p.Position.y; }, 0.002f);
            channel(
                "localPosition.z", [](const BonePose& p) { return p.Position.z; }, 0.002f);
        }
        if (first[b].AnimatesRotation) {
            channel(
                "localRotation.x", [](const BonePose& p) { return p.Rotation.x; }, 0.0025f);
            channel(
                "localRotation.y", [](const BonePose& p) { return p.Rotation.y; }, 0.0025f);
            channel(
                "localRotation.z", [](const BonePose& p) { return p.Rotation.z; }, 0.0025f);
            channel(
                "localRotation.w", [](const BonePose& p) { return p.Rotation.w; }, 0.0025f);
        }
    }
    return Json{{"name", name},
                {"length", Round(length, 1e-4)},
                {"frameRate", Round(FrameRate, 1e-4)},
                {"loop", loop},
                {"curves", std::move(curves)}};
}

// --- The figure's poses ----------------------------------------------------------------------

const glm::vec3 RollAtRest{0.0f, G::RollEndRadius, G::CatchDistance};
const glm::vec3 Chest{0.0f, G::CarryHeight, G::CarryReach};

// Standing, arms a little forward and open: ready for the roll.
StickmanPose Idle(float t) {
    const float w = 2.0f * Pi * t / 2.4f;
    StickmanPose p;
    p.Hips = {0.0f, 1.03f + 0.008f * std::sin(2.0f * w), 0.0f};
    p.HipsRoll = 1.4f * std::sin(w);
    p.SpinePitch = 4.0f + 1.6f * std::sin(2.0f * w);
    p.SpineRoll = -1.2f * std::sin(w);
    p.HeadPitch = -3.0f + 2.0f * std::sin(2.0f * w + 0.6f);
    p.HeadRoll = 4.0f * std::sin(w + 0.4f);
    p.HandL = {-0.36f, 0.86f + 0.025f * std::sin(2.0f * w), 0.18f};
    p.HandR = {0.36f, 0.86f + 0.025f * std::sin(2.0f * w + 0.4f), 0.18f};
    p.FootL = {-0.15f, 0.07f, 0.03f};
    p.FootR = {0.15f, 0.07f, 0.03f};
    p.Carry = RollAtRest;
    return p;
}

// Bends to the roll lying at its feet, closes both hands on its ends at frame 17, and straightens
// up with it before the chest by frame 36. The carrying point waits at the roll until frame 18, so
// the roll moved onto it at the grab stays exactly where it lies.
StickmanPose Grab(float t) {
    StickmanPose p = Idle(0.0f);
    const float frame = t * FrameRate;
    const float bend = Smooth(0.0f, 15.0f, frame) * (1.0f - Smooth(19.0f, 34.0f, frame));
    const float lift = Smooth(18.0f, 35.0f, frame);
    p.Hips = Lerp(Idle(0.0f).Hips, {0.0f, 0.8f, -0.1f}, bend);
    p.HipsRoll = 0.0f;
    p.SpinePitch = 4.0f + 64.0f * bend - 7.0f * lift;
    p.SpineRoll = 0.0f;
    p.HeadPitch = -3.0f - 28.0f * bend;
    p.HeadRoll = 0.0f;
    // The hands come to the roll's ends a little wide, then close on them at frame 17.
    const float reach = Smooth(0.0f, 15.0f, frame);
    p.HandsOnRoll = reach;
    p.GripSpan = G::GripHalfSpan + 0.05f * (1.0f - Smooth(15.0f, GrabFrame, frame));
    // Up to the chest: rising faster than it comes in, so it clears the knees.
    glm::vec3 carry = RollAtRest;
    carry.y += (Chest.y - RollAtRest.y) * Smooth(18.0f, 31.0f, frame);
    carry.z += (Chest.z - RollAtRest.z) * lift;
    p.Carry = carry;
    p.HandL = Idle(0.0f).HandL;
    p.HandR = Idle(0.0f).HandR;
    return p;
}

// A walk with the roll before the chest: two steps a cycle, a bob each step.
StickmanPose Carry(float t) {
    const float phase = 2.0f * Pi * t / 0.8f;
    StickmanPose p;
    p.Hips = {0.0f, 0.99f + 0.035f * (0.5f - 0.5f * std::cos(2.0f * phase)), 0.0f};
    p.HipsYaw = 5.0f * std::sin(phase);
    p.HipsRoll = 2.0f * std::sin(phase);
    p.SpinePitch = -3.0f + 1.5f * std::cos(2.0f * phase);
    p.SpineYaw = -5.0f * std::sin(phase);
    p.HeadPitch = 2.0f;
    p.HeadRoll = -2.0f * std::sin(phase);
    p.FootL = {-0.14f, 0.07f + 0.13f * std::max(0.0f, std::sin(phase)), -0.22f * std::cos(phase)};
    p.FootR = {0.14f, 0.07f + 0.13f * std::max(0.0f, -std::sin(phase)), 0.22f * std::cos(phase)};
    p.Carry = Chest + glm::vec3(0.0f, 0.02f * std::cos(2.0f * phase), 0.0f);
    p.HandsOnRoll = 1.0f;
    return p;
}

// Turns round to face the door, stepping back from it so the roll clears the closing door, hugs
// the roll and jumps for joy, looking up.
StickmanPose Happy(float t) {
    StickmanPose p = Carry(0.0f);
    const float turn = Smooth(0.0f, 0.45f, t);
    const float back = G::StepBackInCabin * Smooth(0.05f, 0.4f, t);
    const float u = std::clamp((t - 0.45f) / 0.35f, 0.0f, 1.0f);
    const float jump = 0.26f * 4.0f * u * (1.0f - u);
    p.HipsYaw = 180.0f * turn;
    p.HipsRoll = 0.0f;
    p.SpineYaw = 0.0f;
    p.Hips = {0.0f, 0.99f + jump - 0.06f * Smooth(0.3f, 0.45f, t) * (1.0f - u), back};
    p.SpinePitch = -3.0f - 6.0f * turn;
    p.HeadPitch = 2.0f - 16.0f * turn;
    p.HeadRoll = 0.0f;
    // Knees tucked up in the jump.
    p.FootL = {-0.15f, 0.07f + 1.4f * jump, back + 0.05f * jump};
    p.FootR = {0.15f, 0.07f + 1.4f * jump, back + 0.05f * jump};
    const glm::vec3 held = Chest - glm::vec3(0.0f, 0.99f, 0.0f) + glm::vec3(0.0f, 0.12f * jump / 0.26f, 0.0f);
    p.Carry = p.Hips + glm::angleAxis(glm::radians(p.HipsYaw), glm::vec3(0, 1, 0)) * held;
    p.HandsOnRoll = 1.0f;
    return p;
}

// Hops from foot to foot hugging the roll, swaying and tilting its head.
StickmanPose HappyDance(float t) {
    StickmanPose p = Happy(1.0f);
    const float hop = std::abs(std::sin(Pi * t / 0.4f));
    const float side = std::sin(2.0f * Pi * t / 0.8f);
    p.Hips = {0.0f, 0.99f + 0.1f * hop, G::StepBackInCabin};
    p.HipsRoll = 6.0f * side;
    p.SpineRoll = -4.0f * side;
    p.HeadRoll = 9.0f * side;
    p.FootL = {-0.15f, 0.07f + 0.12f * hop * std::max(0.0f, side), G::StepBackInCabin};
    p.FootR = {0.15f, 0.07f + 0.12f * hop * std::max(0.0f, -side), G::StepBackInCabin};
    const glm::vec3 held = Chest - glm::vec3(0.0f, 0.99f, 0.0f) + glm::vec3(0.0f, 0.05f * hop, 0.0f);
    p.Carry = p.Hips + glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)) * held;
    return p;
}

Json Condition(const char* parameter, bool value = true) {
    return Json{{"parameter", parameter}, {"value", value}};
}

Json Transition(const char* to, Json conditions, float duration) {
    return Json{{"to", to}, {"conditions", std::move(conditions)}, {"duration", duration}};
}

Json AtTheEnd(const char* to, float duration) {
    return Json{{"to", to}, {"hasExitTime", true}, {"exitTime", 1}, {"duration", duration}};
}

Json State(const char* name, Json transitions = Json::array()) {
    Json s{{"name", name}, {"clip", name}};
    if (!transitions.empty()) {
        s["transitions"] = std::move(transitions);
    }
    return s;
}

// --- The cabin -----------------------------------------------------------------------------------

Json Key(float time, float value) {
    return Json{{"time", Round(time, 1e-4)}, {"value", Round(value, 1e-4)}};
}

Json Keys(std::initializer_list<std::pair<float, float>> keys) {
    Json out = Json::array();
    for (auto [t, v] : keys) {
        out.push_back(Key(t, v));
    }
    return out;
}

Json Track(const char* path, const char* property, Json keys) {
    return Json{{"path", path}, {"property", property}, {"keys", std::move(keys)}};
}

Json CabinClip(const char* name, float length, bool loop, Json curves) {
    return Json{{"name", name},
                {"length", Round(length, 1e-4)},
                {"frameRate", Round(FrameRate, 1e-4)},
                {"loop", loop},
                {"curves", std::move(curves)}};
}

// Every cabin clip drives the same channels, so no state leaves one where another put it.
Json CabinCurves(bool occupied, Json hinge, Json wobble, Json squash, Json heartActive, Json heartY,
                 Json heartScale) {
    // The sign over the door reads vacant (green) until someone is in, then occupied (red).
    Json vacant =
        Json::array({Json{{"time", 0}, {"value", occupied ? 0 : 1}, {"interpolation", "constant"}}});
    Json taken = Json::array({Json{{"time", 0}, {"value", occupied ? 1 : 0}, {"interpolation", "constant"}}});
    return Json::array(
        {Track("Body/Sign Vacant", "active", std::move(vacant)),
         Track("Body/Sign Occupied", "active", std::move(taken)),
         Track("Body/Hinge", "localEulerAngles.y", std::move(hinge)),
         Track("Body", "localEulerAngles.z", std::move(wobble)),
         Track("Body", "localScale.y", std::move(squash)), Track("Heart", "active", std::move(heartActive)),
         Track("Heart", "localPosition.y", std::move(heartY)), Track("Heart", "localScale.x", heartScale),
         Track("Heart", "localScale.y", heartScale), Track("Heart", "localScale.z", heartScale)});
}

}  // namespace

std::vector<StickmanClip> StickmanClips() {
    return {{"Idle", 2.4f, true, Idle},
            {"Grab_Roll", static_cast<float>(GrabFrames) / FrameRate, false, Grab},
            {"Carry", 0.8f, true, Carry},
            {"Happy", 1.0f, false, Happy},
            {"Happy Dance", 0.8f, true, HappyDance}};
}

Json StickmanController() {
    const StickmanSkeleton skeleton;
    Json clips = Json::array();
    for (const StickmanClip& clip : StickmanClips()) {
        clips.push_back(Clip(skeleton, clip.Name, clip.Length, clip.Loop, clip.PoseAt));
    }
    Json states = Json::array({
        State("Idle", Json::array({Transition("Grab_Roll", Json::array({Condition("Roll")}), 0.12f)})),
        State("Grab_Roll", Json::array({AtTheEnd("Carry", 0.1f)})),
        State("Carry", Json::array({Transition("Happy", Json::array({Condition("Happy")}), 0.15f)})),
        State("Happy", Json::array({AtTheEnd("Happy Dance", 0.1f)})),
        State("Happy Dance"),
    });
    return Json{
        {"parameters", Json::array({Json{{"name", "Roll"}, {"type", "bool"}, {"default", false}},
                                    Json{{"name", "Happy"}, {"type", "bool"}, {"default", false}}})},
        {"clips", std::move(clips)},
        {"layers", Json::array({Json{
                       {"name", "Base Layer"}, {"defaultState", "Idle"}, {"states", std::move(states)}}})}};
}

Json BioToiletController() {
    const float open = G::DoorOpenDegrees;
    const Json still = Keys({{0, 0}});
    const Json one = Keys({{0, 1}});
    const Json hidden = Keys({{0, 0}});
    const Json low = Keys({{0, G::CabinWallHeight + 0.5f}});
    Json clips = Json::array({
        CabinClip("Closed", 1.0f, true, CabinCurves(false, still, still, one, hidden, low, hidden)),
        // Flung open, past its stop and back.
        CabinClip("Opening", 0.4f, false,
                  CabinCurves(false, Keys({{0, 0}, {0.28f, open + 7.0f}, {0.4f, open}}), still, one, hidden,
                              low, hidden)),
        CabinClip("Open", 1.0f, true, CabinCurves(false, Keys({{0, open}}), still, one, hidden, low, hidden)),
        // A beat open, so the figure's joy shows through the door, then shut with a bang: the
        // door bounces once and the whole cabin squashes a little.
        CabinClip(
            "Closing", 0.85f, false,
            CabinCurves(false, Keys({{0, open}, {0.4f, open}, {0.7f, 0}, {0.76f, 5.0f}, {0.85f, 0}}), still,
                        Keys({{0, 1}, {0.7f, 1}, {0.76f, 0.96f}, {0.85f, 1}}), hidden, low, hidden)),
        // Someone happy inside: a wobble, and a heart that pops up from the roof and fades away.
        CabinClip(
            "Occupied", 1.6f, true,
            CabinCurves(true, still,
                        Keys({{0, 0}, {0.2f, 2.5f}, {0.6f, -2.5f}, {1.0f, 2.0f}, {1.3f, -1.0f}, {1.6f, 0}}),
                        Keys({{0, 1}, {0.2f, 1.03f}, {0.6f, 0.98f}, {1.0f, 1.02f}, {1.6f, 1}}),
                        Keys({{0, 1}, {1.2f, 1}, {1.21f, 0}}),
                        Keys({{0, G::CabinWallHeight + 0.5f}, {1.2f, G::CabinWallHeight + 1.5f}}),
                        Keys({{0, 0}, {0.18f, 1.25f}, {0.3f, 1.0f}, {0.95f, 0.9f}, {1.2f, 0}}))),
    });
    for (Json& clip : clips) {
        for (Json& curve : clip["curves"]) {
            if (curve["property"] == "active") {
                for (Json& k : curve["keys"]) {
                    k["interpolation"] = "constant";
                }
            }
        }
    }
    Json states = Json::array({
        State("Closed", Json::array({Transition("Opening", Json::array({Condition("Open")}), 0.0f)})),
        State("Opening", Json::array({Transition("Closing", Json::array({Condition("Open", false)}), 0.1f),
                                      AtTheEnd("Open", 0.0f)})),
        State("Open", Json::array({Transition("Closing", Json::array({Condition("Open", false)}), 0.0f)})),
        State("Closing", Json::array({AtTheEnd("Occupied", 0.0f)})),
        State("Occupied"),
    });
    return Json{
        {"parameters", Json::array({Json{{"name", "Open"}, {"type", "bool"}, {"default", false}}})},
        {"clips", std::move(clips)},
        {"layers", Json::array({Json{
                       {"name", "Base Layer"}, {"defaultState", "Closed"}, {"states", std::move(states)}}})}};
}

}  // namespace Tools::LevelGen
