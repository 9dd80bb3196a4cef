/*
 * Adds a stick figure with its cabin to a level template for every roll row marked for one.
 * AddStickmen works out where the figure stands from the roll's path, then writes the figure
 * object, its model with the skeleton, and the cabin. All of them go through one Objects helper,
 * which appends to the template's own array and numbers objects and components from a single
 * counter. Parents must be written before their children, because a child stores its parent's id.
 * The component that ties everything together is attached last, when the ids it refers to are
 * known.
 */
#include "tools/levelgen/StickmanWriter.h"

#include "tools/levelgen/RollGeometry.h"
#include "tools/levelgen/StickmanAnimation.h"
#include "tools/levelgen/StickmanGeometry.h"
#include "tools/levelgen/StickmanSkeleton.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Tools::LevelGen {

namespace {

namespace G = StickmanGeometry;
using Json = nlohmann::ordered_json;

constexpr int IgnoreRaycastLayer = 2;  // taps pass the figure and its cabin to the rolls behind
constexpr const char* Ink = "#2E3040";
constexpr const char* Wall = "#3D8BE0";
constexpr const char* DoorBlue = "#2F78CC";
constexpr const char* Roof = "#EEF3F8";
constexpr const char* Base = "#2A3D55";
constexpr const char* Dark = "#1B2430";

// Rounds to the nearest thousandth, with halves going away from zero, so mirrored parts keep
// mirrored values: 0.0625 gives 0.063 and -0.0625 gives -0.063.
float Round(float v) {
    return std::round(v * 1000.0f) / 1000.0f;
}

Json Vec(float x, float y, float z) {
    return Json::array({Round(x), Round(y), Round(z)});
}

Json Vec(glm::vec3 v) {
    return Vec(v.x, v.y, v.z);
}

// The objects of the figures, with ids after everything already in the template.
class Objects {
public:
    // Starts one above the highest id found on any object or component: if that is 41, the first
    // new id is 42. Entries without an id count as 0, so numbering begins at 1 at the lowest.
    explicit Objects(Json& objects) : _objects(objects) {
        for (const Json& o : objects) {
            _next = std::max(_next, o.value("id", 0) + 1);
            for (const Json& c : o.value("components", Json::array())) {
                _next = std::max(_next, c.value("id", 0) + 1);
            }
        }
    }
    // Also called on its own to reserve an id for a component that has to be named elsewhere. A
    // reserved id is never handed out again.
    int NextId() { return _next++; }
    // A new object; returns its id.
    int Add(const std::string& name, int parent, Json position, Json rotation = nullptr,
            Json components = Json::array()) {
        const int id = NextId();
        Json o{{"id", id}, {"name", name}, {"parent", parent}};
        Json t{{"position", std::move(position)}};
        // An unrotated object gets no rotation key at all.
        if (!rotation.is_null()) {
            t["rotation"] = std::move(rotation);
        }
        o["transform"] = std::move(t);
        o["components"] = std::move(components);
        _objects.push_back(std::move(o));
        return id;
    }
    // The object added most recently. Use it right after Add: the next Add makes it mean another
    // object, and may move the array's elements so that a kept reference dangles.
    Json& Last() { return _objects.back(); }

private:
    // The template's own array, not a copy, so every Add changes the template at once.
    Json& _objects;
    int _next = 1;
};

Json Mesh(const char* mesh, Json size, const char* color, bool castShadow = true) {
    Json m{{"type", "MeshRenderer"},
           {"_mesh", mesh},
           {"_size", std::move(size)},
           {"_material", Json{{"_color", color}}}};
    // The key is written only for parts that cast no shadow.
    if (!castShadow) {
        m["_castShadow"] = false;
    }
    return m;
}

// A solid part of the cabin or the figure, in its parent's space.
int Part(Objects& b, const std::string& name, int parent, glm::vec3 at, const char* mesh, glm::vec3 size,
         const char* color, bool castShadow = true, Json rotation = nullptr) {
    // The mesh component carries no id; the id returned is the object's, ready to be used as a
    // parent.
    return b.Add(name, parent, Vec(at), std::move(rotation),
                 Json::array({Mesh(mesh, Vec(size), color, castShadow)}));
}

// --- The figure ----------------------------------------------------------------------------------

constexpr float Limb = 0.1f;

// The bones of the skeleton as objects, each with the stick it draws; returns the ids by bone.
std::vector<int> WriteSkeleton(Objects& b, int model) {
    const StickmanSkeleton skeleton;
    const auto& bones = skeleton.Bones();
    std::vector<int> ids(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const auto& bone = bones[i];
        // One pass is enough because a bone's parent has a lower index, so its id is already
        // filled in. Bones without a parent hang from the model.
        ids[i] = b.Add(bone.Name, bone.Parent < 0 ? model : ids[static_cast<std::size_t>(bone.Parent)],
                       Vec(bone.Offset));
    }
    auto at = [&](const char* name) { return ids[static_cast<std::size_t>(skeleton.Find(name))]; };
    // Sticks hang along -Y of their bone, from the joint to the next one.
    auto stick = [&](const char* bone, const char* name, float length, bool shadow) {
        // Centred halfway down the bone and longer than it by one limb thickness, so neighbouring
        // sticks overlap at the joint. An upper arm of 0.44 is centred at -0.22 and gets a length
        // of 0.54.
        Part(b, name, at(bone), {0.0f, -length * 0.5f, 0.0f}, "Capsule", {Limb, length + Limb, Limb}, Ink,
             shadow);
    };
    // Unlike the limbs, the torso runs up +Y from its bone, since the neck sits at the top of the
    // spine.
    Part(b, "Torso", at("Spine"), {0.0f, StickmanSkeleton::SpineLength * 0.5f, 0.0f}, "Capsule",
         {0.15f, StickmanSkeleton::SpineLength + 0.15f, 0.15f}, Ink, false);
    // Turned 90 degrees about Z, so the capsule's long axis lies across the body and joins the two
    // shoulder joints. The pelvis does the same for the hip joints, at their height of -0.02.
    Part(b, "Shoulders", at("Spine"), {0.0f, StickmanSkeleton::ShoulderHeight, 0.0f}, "Capsule",
         {Limb, 2.0f * StickmanSkeleton::ShoulderHalfWidth + Limb, Limb}, Ink, false, Vec(0, 0, 90));
    Part(b, "Pelvis", at("Hips"), {0.0f, -0.02f, 0.0f}, "Capsule",
         {Limb, 2.0f * StickmanSkeleton::HipHalfWidth + Limb, Limb}, Ink, false, Vec(0, 0, 90));
    // Sphere sizes are diameters. The face parts below are children of the head and sit on its +z
    // side, so they follow the neck.
    const int head = Part(b, "Head", at("Neck"), {0.0f, StickmanSkeleton::HeadRadius + 0.03f, 0.0f}, "Sphere",
                          glm::vec3(2.0f * StickmanSkeleton::HeadRadius), Ink, false);
    for (float x : {-1.0f, 1.0f}) {
        const std::string side = x < 0 ? " L" : " R";
        Part(b, "Eye" + side, head, {x * 0.085f, 0.04f, 0.175f}, "Sphere", glm::vec3(0.095f), "#FFFFFF",
             false);
        // Set further forward than the eye: its front lies at 0.2405 against the white's 0.2225,
        // otherwise the white would swallow it.
        Part(b, "Pupil" + side, head, {x * 0.087f, 0.035f, 0.218f}, "Sphere", glm::vec3(0.045f), "#111111",
             false);
    }
    // A smile of white dots along a curve under the eyes.
    for (int i = 0; i < 5; ++i) {
        // The angles run from -56 to 56 degrees in steps of 28. The middle dot is the lowest, at y
        // -0.09, and the outer ones rise to about -0.07 at x 0.07 to either side.
        const float a = glm::radians(-56.0f + 28.0f * static_cast<float>(i));
        const float x = 0.085f * std::sin(a);
        const float y = -0.09f + 0.045f * (1.0f - std::cos(a));
        // Solves the sphere's equation for z, which puts each dot's centre on the head's surface.
        // Widening the smile beyond the head's radius would make the root's argument negative.
        const float z =
            std::sqrt(StickmanSkeleton::HeadRadius * StickmanSkeleton::HeadRadius - x * x - y * y);
        Part(b, "Smile " + std::to_string(i + 1), head, {x, y, z}, "Sphere", glm::vec3(0.026f), "#FFFFFF",
             false);
    }
    // Of the whole figure, only the shins and shoes cast a shadow. Fists and shoes sit on the hand
    // and foot bones, which no clip drives, and so move with the forearm and shin.
    for (const char* side : {"L", "R"}) {
        const std::string s = side;
        stick(("Shoulder " + s).c_str(), ("Upper Arm " + s).c_str(), StickmanSkeleton::UpperArm, false);
        stick(("Elbow " + s).c_str(), ("Forearm " + s).c_str(), StickmanSkeleton::Forearm, false);
        Part(b, "Fist " + s, at(("Hand " + s).c_str()), {0, 0, 0}, "Sphere", glm::vec3(0.15f), Ink, false);
        stick(("Hip " + s).c_str(), ("Thigh " + s).c_str(), StickmanSkeleton::Thigh, false);
        stick(("Knee " + s).c_str(), ("Shin " + s).c_str(), StickmanSkeleton::Shin, true);
        Part(b, "Shoe " + s, at(("Foot " + s).c_str()), {0, -0.02f, 0.03f}, "Sphere", {0.15f, 0.1f, 0.2f},
             Ink, true);
    }
    return ids;
}

// --- The cabin -----------------------------------------------------------------------------------

struct Cabin {
    // Root is the id of an object, while Animator and Puff are ids of components; the Stickman
    // component refers to all three.
    int Root = 0;
    int Animator = 0;
    int Puff = 0;
};

// One puff is 24 particles: 16 at the start and 8 more after 0.12 seconds, both well within the
// duration of 0.5. They grow over their life while their colour fades out.
Json Puff(int id) {
    return Json{
        {"type", "ParticleEffect"},
        {"id", id},
        {"_duration", 0.5},
        {"_bursts", Json::array({Json{{"Time", 0}, {"Count", 16}}, Json{{"Time", 0.12}, {"Count", 8}}})},
        {"_startLifetime", Json::array({0.55, 0.95})},
        {"_startSpeed", Json::array({1.4, 2.8})},
        {"_startSize", Json::array({0.28, 0.5})},
        {"_coneAngle", 70},
        {"_gravity", -0.06},
        {"_drag", 2.6},
        {"_shape", "Disc"},
        {"_startColors", Json::array({"#FFFFFF", "#EEF6FF", "#DCEBFF", "#FFF4C8"})},
        {"_sizeOverLife",
         Json::array({Json{{"time", 0}, {"value", 0.45}}, Json{{"time", 0.35}, {"value", 1.0}},
                      Json{{"time", 1}, {"value", 1.25}}})},
        {"_colorOverLife", Json{{"Keys", Json::array({Json{{"Time", 0}, {"Value", "#FFFFFFF0"}},
                                                      Json{{"Time", 0.55}, {"Value", "#FFFFFFB0"}},
                                                      Json{{"Time", 1}, {"Value", "#FFFFFF00"}}})}}}};
}

// A portable toilet with its door towards +z; the figure's walk ends at its origin, inside the
// door, with the seat behind it.
Cabin WriteCabin(Objects& b, int parent) {
    Cabin c;
    // Reserved before the object is added, because the component inside it must already carry the
    // id that the caller passes on.
    c.Animator = b.NextId();
    c.Root = b.Add(
        "Cabin", parent, Vec(0, 0, -G::CabinDistance), nullptr,
        Json::array(
            {Json{{"type", "Animator"}, {"id", c.Animator}, {"_controller", BioToiletControllerAddress}}}));
    // With the body set back by 0.35 and half as deep as 0.8, its front lies 0.45 ahead of the
    // cabin's origin, so a figure at the origin stands just inside the door.
    const int body = b.Add("Body", c.Root, Vec(0, 0, -G::CabinBodyOffset));
    // w and d are half measures, h is the full height and t the wall thickness. That is why sizes
    // use 2 * w, while positions use w and d directly.
    const float w = G::CabinHalfWidth, d = G::CabinHalfDepth, h = G::CabinWallHeight, t = 0.08f;
    const float doorBottom = 0.12f;
    Part(b, "Base", body, {0, 0.02f, 0}, "Box", {2 * w + 0.1f, 0.04f, 2 * d + 0.1f}, Base);
    // Each wall is moved inwards by half its thickness, so its outer face ends exactly at the
    // cabin's measure: the back wall's centre is at -0.76 for a face at -0.8.
    Part(b, "Back Wall", body, {0, h * 0.5f, -d + t * 0.5f}, "Box", {2 * w, h, t}, Wall);
    Part(b, "Left Wall", body, {-w + t * 0.5f, h * 0.5f, 0}, "Box", {t, h, 2 * d}, Wall);
    Part(b, "Right Wall", body, {w - t * 0.5f, h * 0.5f, 0}, "Box", {t, h, 2 * d}, Wall);
    // What the door leaves of the front on each side: 0.85 - 0.65 = 0.2, centred at 0.75 from the
    // middle.
    const float pillar = w - G::DoorWidth * 0.5f;
    for (float x : {-1.0f, 1.0f}) {
        Part(b, x < 0 ? "Front Left" : "Front Right", body, {x * (w - pillar * 0.5f), h * 0.5f, d - t * 0.5f},
             "Box", {pillar, h, t}, Wall);
    }
    // Fills the front from the top of the door opening to the top of the walls: 2.85 - 0.12 - 2.3
    // = 0.43. Changing the door's height or bottom moves the lintel and the sign with it.
    const float lintel = h - doorBottom - G::DoorHeight;
    Part(b, "Lintel", body, {0, h - lintel * 0.5f, d - t * 0.5f}, "Box", {G::DoorWidth, lintel, t}, Wall);
    Part(b, "Sign", body, {0, h - lintel * 0.5f, d + 0.006f}, "Box", {0.5f, 0.22f, 0.02f}, "#FFFFFF", false);
    // The plate's front stands 0.007 ahead of the sign's, so the two faces do not coincide and
    // flicker.
    Part(b, "Sign Vacant", body, {0, h - lintel * 0.5f, d + 0.018f}, "Box", {0.3f, 0.08f, 0.01f}, "#3FBF6A",
         false);
    // Takes the very same place as the vacant plate, so the two must not be active together; this
    // one starts switched off.
    Part(b, "Sign Occupied", body, {0, h - lintel * 0.5f, d + 0.018f}, "Box", {0.3f, 0.08f, 0.01f}, "#E8453C",
         false);
    // Must stay directly after the occupied plate, since Last() means whatever was added most
    // recently.
    b.Last()["active"] = false;
    Part(b, "Roof", body, {0, h + 0.06f, 0}, "Box", {2 * w + 0.16f, 0.12f, 2 * d + 0.16f}, Roof);
    Part(b, "Roof Top", body, {0, h + 0.17f, 0}, "Box", {2 * w - 0.2f, 0.1f, 2 * d - 0.2f}, Roof);
    Part(b, "Vent", body, {-0.45f, h + 0.34f, -0.4f}, "Cylinder", {0.14f, 0.3f, 0.14f}, "#9AA7B5");
    // Lies flat against the inner face of the back wall and ends 0.01 short of each side wall.
    Part(b, "Inside", body, {0, 1.4f, -d + t + 0.01f}, "Box", {2 * w - 2 * t - 0.02f, 2.4f, 0.02f}, Dark,
         false);
    Part(b, "Seat", body, {0, 0.34f, -d + 0.42f}, "Cylinder", {0.5f, 0.44f, 0.56f}, "#FFFFFF");
    Part(b, "Tank", body, {0, 0.62f, -d + 0.2f}, "Box", {0.56f, 0.6f, 0.22f}, "#E9EEF3");

    // The door turns on its right-hand hinge (seen from outside) and swings out.
    const int hinge = b.Add("Hinge", body, Vec(G::DoorWidth * 0.5f, 0, d - t * 0.5f));
    // The door's centre is half a door width from the hinge, so turning the hinge swings the door
    // about its edge; shut, the offsets cancel and it is centred in the opening. It is 0.02
    // narrower than the opening, a gap of 0.01 on each side.
    const int door = Part(b, "Door", hinge, {-G::DoorWidth * 0.5f, doorBottom + G::DoorHeight * 0.5f, 0},
                          "Box", {G::DoorWidth - 0.02f, G::DoorHeight, 0.06f}, DoorBlue);
    // The moon: a dark disc with a door-coloured disc over most of it.
    Part(b, "Moon", door, {0.0f, 0.75f, 0.034f}, "Cylinder", {0.36f, 0.01f, 0.36f}, Dark, false,
         Vec(90, 0, 0));
    // Slightly in front of the dark disc and shifted by 0.09 and 0.05, which leaves a crescent
    // showing towards -x and -y. Both discs are turned 90 degrees about X so that their flat sides
    // face along z.
    Part(b, "Moon Cover", door, {0.09f, 0.8f, 0.042f}, "Cylinder", {0.32f, 0.01f, 0.32f}, DoorBlue, false,
         Vec(90, 0, 0));
    // Near the edge away from the hinge, and a child of the door so that it swings along.
    Part(b, "Handle", door, {-G::DoorWidth * 0.5f + 0.16f, -0.1f, 0.06f}, "Capsule", {0.07f, 0.24f, 0.07f},
         "#FFD34D", false);

    c.Puff = b.NextId();
    // Hangs from the cabin's root rather than the body, so the body's offset is taken off by hand;
    // the puff ends up 0.15 in front of the cabin's front.
    b.Add("Puff", c.Root, Vec(0, 1.1f, -G::CabinBodyOffset + d + 0.15f), Vec(90, 0, 0),
          Json::array({Puff(c.Puff)}));

    const int heart = b.Add("Heart", c.Root, Vec(0, h + 0.5f, -G::CabinBodyOffset));
    // Switches off the heart object itself, which holds the lobes and the point, so this has to
    // come before they are added.
    b.Last()["active"] = false;
    for (float x : {-1.0f, 1.0f}) {
        Part(b, x < 0 ? "Lobe L" : "Lobe R", heart, {x * 0.13f, 0.1f, 0}, "Sphere", glm::vec3(0.3f),
             "#FF5C8A", false);
    }
    // A cube turned 45 degrees about Z: its lower corner reaches about 0.205 below its centre and
    // forms the heart's tip.
    Part(b, "Point", heart, {0, -0.02f, 0}, "Box", {0.29f, 0.29f, 0.29f}, "#FF5C8A", false, Vec(0, 0, 45));
    return c;
}

}  // namespace

void AddStickmen(Json& levelTemplate, const LevelRow& level) {
    Json& objects = levelTemplate["objects"];
    // Figures become children of the template's first object, so the template must already hold
    // one; at() throws on an empty list.
    const int root = objects.at(0)["id"].get<int>();
    // One helper serves all rows, so ids continue from one figure to the next.
    Objects b(objects);
    int count = 0;
    for (const RollRow& row : level.Rolls) {
        if (!row.Stickman) {
            continue;
        }
        ++count;
        // The figure stands CatchDistance beyond the end of the roll's path, facing back along it.
        const float a = row.Direction * 3.14159265f / 180.0f;
        // Direction is in degrees from +z towards +x. A roll at X 1, Z 2 with direction 90 and
        // length 3 ends at (4, 0, 2), and the figure's feet go to (4.8, 0, 2).
        const glm::vec3 along{std::sin(a), 0.0f, std::cos(a)};
        const glm::vec3 end = glm::vec3(row.X, 0.0f, row.Z) + along * row.Length;
        const glm::vec3 feet = end + along * G::CatchDistance;

        const int stickman = b.NextId();
        // Remembers the index and not a reference, because the many objects added below can make
        // the array move its elements.
        const std::size_t figureIndex = objects.size();
        const int figure = b.Add("Stickman " + std::to_string(count), root, Vec(feet),
                                 Vec(0, std::fmod(row.Direction + 180.0f, 360.0f), 0));
        b.Last()["layer"] = IgnoreRaycastLayer;
        const int animator = b.NextId();
        const int model = b.Add(
            "Model", figure, Vec(0, 0, 0), nullptr,
            Json::array(
                {Json{{"type", "Animator"}, {"id", animator}, {"_controller", StickmanControllerAddress}}}));
        const std::vector<int> bones = WriteSkeleton(b, model);
        // Built the same way as the one in WriteSkeleton, so its bone indices fit the ids returned
        // there.
        const StickmanSkeleton skeleton;
        const Cabin cabin = WriteCabin(b, figure);
        // Taken only after the last Add for this figure, so the reference stays valid while the
        // components are attached.
        Json& o = objects[figureIndex];
        o["components"].push_back(
            Json{{"type", "Stickman"},
                 {"id", stickman},
                 {"_animator", animator},
                 {"_boneGrab", bones[static_cast<std::size_t>(skeleton.Find("Grip"))]},
                 {"_boneCarry", bones[static_cast<std::size_t>(skeleton.Find("Carry"))]},
                 {"_transformBioToilet", cabin.Root},
                 {"_animatorBioToilet", cabin.Animator},
                 {"_particleSystemBioToilet", cabin.Puff},
                 {"_durationWalk", G::WalkSeconds}});
        // Centring the box at the near end plus half the depth makes it span exactly TriggerNear
        // to TriggerFar on the side the roll comes from. In height it covers 0.05 to 0.85.
        const float depth = G::TriggerFar - G::TriggerNear;
        o["components"].push_back(Json{{"type", "BoxCollider"},
                                       {"_isTrigger", true},
                                       {"_center", Vec(0, 0.45f, G::TriggerNear + depth * 0.5f)},
                                       {"_size", Vec(1.0f, 0.8f, depth)}});
    }
}

}  // namespace Tools::LevelGen
