/*
 * Turns parsed level rows into scene templates, roll animation controllers and catalog entries,
 * then writes them into a content folder. Generate works purely in memory: for each level it
 * builds a template and collects the motion of every roll, and from the motions it makes one
 * controller per distinct motion key. The key ties the parts together, since it names the
 * controller's file and its address, and the roll's animator refers to that address. WriteContent
 * takes the finished result, merges it into the existing catalog, removes generated files that are
 * no longer produced and writes the rest. Object names set while building a roll must match the
 * paths in its animation curves.
 */
#include "tools/levelgen/LevelWriter.h"

#include "tools/levelgen/LevelShell.h"
#include "tools/levelgen/LevelSounds.h"
#include "tools/levelgen/RollGeometry.h"
#include "tools/levelgen/StickmanAnimation.h"
#include "tools/levelgen/StickmanGeometry.h"
#include "tools/levelgen/StickmanWriter.h"
#include "tools/levelgen/TutorialWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace Tools::LevelGen {

namespace G = RollGeometry;
using Json = nlohmann::ordered_json;

namespace {

constexpr int IgnoreRaycastLayer = 2;  // the engine's layer that taps never hit

// Snaps a value to the nearest multiple of step, so 1.23456 becomes about 1.235 with the default
// step. This keeps noise from float arithmetic down in the written numbers.
float Round(float v, float step = 0.001f) {
    return std::round(v / step) * step;
}

Json Vec(float x, float y, float z) {
    return Json::array({Round(x), Round(y), Round(z)});
}

// The objects of one template, with ids handed out in order.
class TemplateBuilder {
public:
    // Objects and components draw from this one counter, so an id is unique across both within the
    // template. It starts at 1, which leaves 0 free to mean "none".
    int NextId() { return _next++; }
    // The returned reference points into the growing array, so it holds only until the next call
    // of Object. Callers must finish adding components to one object before they create the next.
    Json& Object(int id, const std::string& name, int parent, Json transform = nullptr) {
        Json o;
        o["id"] = id;
        o["name"] = name;
        // Parent 0 marks a top object, and the field is then left out rather than written as 0.
        if (parent != 0) {
            o["parent"] = parent;
        }
        if (!transform.is_null()) {
            o["transform"] = std::move(transform);
        }
        // Present even when it stays empty, so callers can push components without checking.
        o["components"] = Json::array();
        _objects.push_back(std::move(o));
        return _objects.back();
    }
    Json Build() const { return Json{{"objects", _objects}}; }

private:
    int _next = 1;
    Json _objects = Json::array();
};

// Rotation and scale are written only when given; a null argument leaves the field out of the
// template altogether.
Json Transform(Json position, Json rotation = nullptr, Json scale = nullptr) {
    Json t;
    t["position"] = std::move(position);
    if (!rotation.is_null()) {
        t["rotation"] = std::move(rotation);
    }
    if (!scale.is_null()) {
        t["scale"] = std::move(scale);
    }
    return t;
}

Json Material(Json color, const std::string& texture = "", Json scale = nullptr) {
    Json m;
    m["_color"] = std::move(color);
    if (!texture.empty()) {
        m["_texture"] = texture;
    }
    if (!scale.is_null()) {
        m["_textureScale"] = std::move(scale);
    }
    return m;
}

// --- The motion of a roll ------------------------------------------------------------------------

struct Motion {
    // Divides the body height and the key times in RollController, so it must be above zero.
    float Length = 0.0f;
    float Height = 0.0f;
    float RunOut = 0.0f;  // along the path, where a raised roll leaves its support
    // A stickman roll keeps more paper, and its strip hangs under "Trail" so that it can stay on
    // the table when a figure takes the roll.
    bool Stickman = false;

    float EndScale() const { return Stickman ? StickmanGeometry::RollEndScale : G::EndScale; }
    std::string StripPath() const { return Stickman ? "Trail/Strip" : "Strip"; }

    // Rounds the travel time at constant speed to a whole number of frames, so the clip ends
    // exactly on one. However short the path, the clip lasts at least a second.
    float Seconds() const {
        return std::max(1.0f, std::round(Length / G::Speed * G::FrameRate) / G::FrameRate);
    }
    // Identifies a motion to a hundredth of a unit: length 12.5, height 0.5 and run-out 4 give
    // "Roll L1250 H50 R400". Rolls with equal keys share one controller, so anything new that
    // changes the clip must go into the key too. The stickman suffix is there because the end
    // scale and the strip's path differ.
    std::string Key() const {
        char buf[96];
        std::snprintf(buf, sizeof(buf), "Roll L%d H%d R%d", static_cast<int>(std::lround(Length * 100)),
                      static_cast<int>(std::lround(Height * 100)),
                      static_cast<int>(std::lround(RunOut * 100)));
        return Stickman ? std::string(buf) + " Stickman" : std::string(buf);
    }
};

// Time and value are rounded to the same fine step as the clip's length, so the last key falls
// exactly on the clip's end.
Json Key(float time, float value) {
    return Json{{"time", Round(time, 1e-4f)}, {"value", Round(value, 1e-4f)}};
}

Json Curve(const std::string& path, const std::string& property, Json keys) {
    return Json{{"path", path}, {"property", property}, {"keys", std::move(keys)}};
}

// One clip: the body runs along the path spinning about its axis and getting thinner; the strip
// behind it grows; a raised roll drops to the table once it has rolled off its support.
Json RollController(const Motion& m) {
    const float t = m.Seconds();
    // Height of the body's centre above the surface it rolls on after distance d. The radius
    // shrinks linearly: with an end scale of 0.5, a roll halfway along its path has 0.75 of its
    // first radius.
    auto bodyHeight = [&](float d) {
        const float scale = 1.0f + (m.EndScale() - 1.0f) * d / m.Length;
        return G::Radius * scale;
    };
    Json heightKeys = Json::array();
    heightKeys.push_back(Key(0.0f, bodyHeight(0.0f)));
    // Only a raised roll that leaves its support needs the extra keys. A roll on the table, or one
    // supported to the end, sinks just by its own thinning.
    if (m.Height > 0.0f && m.RunOut < m.Length) {
        // The fall takes a fixed stretch of path, cut short when the path ends first, so the roll
        // is down on the table by its last key at the latest.
        const float land = std::min(m.Length, m.RunOut + G::FallLength);
        // Distance turns into time in proportion, because the body moves at an even pace: on a
        // path of 10 that takes 5 seconds, a run-out of 6 puts this key at 3 seconds.
        heightKeys.push_back(Key(t * m.RunOut / m.Length, bodyHeight(m.RunOut)));
        // The curve is local to the root, which stands at the roll's resting height, so taking
        // that height away brings the body down to table level.
        heightKeys.push_back(Key(t * land / m.Length, bodyHeight(land) - m.Height));
        // When the fall ends right at the end of the path, the landing key is already the last
        // one, and a second key at the same time would be redundant.
        if (land < m.Length) {
            heightKeys.push_back(Key(t, bodyHeight(m.Length) - m.Height));
        }
    } else {
        heightKeys.push_back(Key(t, bodyHeight(m.Length)));
    }
    // The roll gets thinner as it goes, so the total turn is worked out from the mean of its first
    // and last radius.
    const float averageRadius = G::Radius * (1.0f + m.EndScale()) * 0.5f;
    // Distance over radius gives radians, turned here into degrees: a path of 10 with a mean
    // radius of 1 is 10 radians, about 573 degrees.
    const float turn = m.Length / averageRadius * 180.0f / 3.14159265f;
    const float diameter = 2.0f * G::Radius;
    // Each path is a chain of object names below the roll's root, as WriteRoll creates them;
    // renaming one there means changing it here. The strip grows from its centre, so it also moves
    // by half its length to keep its near end at the start: at length 10 it is centred on 5 and
    // covers 0 to 10. The core turns with the paper but has no scale curve, so it keeps its size
    // while the paper thins.
    Json curves = Json::array({
        Curve("Model", "localPosition.z", Json::array({Key(0, 0), Key(t, m.Length)})),
        Curve("Model", "localPosition.y", heightKeys),
        Curve("Model/Paper", "localEulerAngles.x", Json::array({Key(0, 0), Key(t, turn)})),
        Curve("Model/Core", "localEulerAngles.x", Json::array({Key(0, 0), Key(t, turn)})),
        Curve("Model/Paper", "localScale.x",
              Json::array({Key(0, diameter), Key(t, diameter * m.EndScale())})),
        Curve("Model/Paper", "localScale.z",
              Json::array({Key(0, diameter), Key(t, diameter * m.EndScale())})),
        Curve(m.StripPath(), "localPosition.z", Json::array({Key(0, 0), Key(t, m.Length * 0.5f)})),
        Curve(m.StripPath(), "localScale.z", Json::array({Key(0, 0.001f), Key(t, m.Length)})),
    });
    Json clip{{"name", "Rolling"},
              {"length", Round(t, 1e-4f)},
              {"frameRate", G::FrameRate},
              {"loop", false},
              {"curves", curves}};
    // Both states play the same clip, one at speed -1, so the way back retraces the way out
    // exactly and needs no keys of its own.
    Json states = Json::array({Json{{"name", "Rolling"}, {"clip", "Rolling"}, {"speed", 1}},
                               Json{{"name", "Rolling reverse"}, {"clip", "Rolling"}, {"speed", -1}}});
    return Json{
        {"clips", Json::array({clip})},
        {"layers",
         Json::array({Json{{"name", "Base Layer"}, {"defaultState", "Rolling"}, {"states", states}}})}};
}

// Generate builds the controller's file name from the same parts plus ".json"; the two must change
// together.
std::string ControllerAddress(const Motion& m) {
    return "Rolls/" + m.Key() + ".controller";
}

// The look of a roll: warm paper white, a brown cardboard core. Each layer of a stack is tinted a
// little differently (cream, cool, rose, mint, by height), so a player can count a stack at a
// glance.
constexpr const char* CoreColor = "#B5835A";
constexpr const char* StripColor = "#F2ECE0";

// The layer is the height in stack steps, rounded to the nearest. Tints repeat after four layers,
// so layer 4 looks like layer 0, and a negative layer counts as 0 to keep the index in range.
const char* LayerPaper(float height) {
    static const char* const tints[] = {"#F5EFE3", "#E4ECF4", "#F4E4E8", "#E6F1E2"};
    const int layer = static_cast<int>(std::lround(height / G::StackStep));
    return tints[static_cast<std::size_t>(std::max(layer, 0)) % 4];
}

// --- The parts of a level ------------------------------------------------------------------------

// One roll: the root (roll, animation, animator, kinematic body), "Model" (the body that moves
// along the path) with "Paper" (the main volume), "Core" and "Coin", and the "Strip" left behind.
void WriteRoll(TemplateBuilder& b, int parent, int index, const RollRow& row, const Motion& motion) {
    // The ids are handed out before any object exists, because the root's components refer to
    // parts that are created further down. The order of these calls fixes the numbers in the
    // template, so reordering them changes the output for every roll.
    const int root = b.NextId(), rollId = b.NextId(), animationId = b.NextId(), animatorId = b.NextId(),
              bodyId = b.NextId();
    const int model = b.NextId(), paper = b.NextId(), paperVolume = b.NextId(), core = b.NextId();
    const int coin = b.NextId(), coinComponent = b.NextId(), disc = b.NextId(), strip = b.NextId();
    const float diameter = 2.0f * G::Radius;

    // Taken only for a stickman roll, so in such a roll the ids after this point are one higher
    // than in a plain one.
    const int trail = row.Stickman ? b.NextId() : 0;
    const int tapArea = b.NextId(), tapVolume = b.NextId();

    // The row's height and direction go on the root, so everything below it, the animation
    // included, works in a space where the path runs along +z from the origin.
    Json& r = b.Object(root, "Roll " + std::to_string(index), parent,
                       Transform(Vec(row.X, row.Height, row.Z), Vec(0, row.Direction, 0)));
    Json roll{{"type", row.Stickman ? "ToiletRollStickman" : "ToiletRoll"},
              {"id", rollId},
              {"_animation", animationId},
              {"_rigidbody", bodyId},
              {"_coin", coinComponent},
              {"_colliders", Json::array({paperVolume, tapVolume})}};
    // The paper it lays stays on the table when the roll flies off or a figure takes it.
    roll["_trail"] = row.Stickman ? trail : strip;
    r["components"].push_back(std::move(roll));
    r["components"].push_back(Json{{"type", "ToiletRollAnimation"},
                                   {"id", animationId},
                                   {"_animator", animatorId},
                                   {"_startFrame", row.StartFrame}});
    r["components"].push_back(
        Json{{"type", "Animator"}, {"id", animatorId}, {"_controller", ControllerAddress(motion)}});
    r["components"].push_back(Json{{"type", "RigidBody"},
                                   {"id", bodyId},
                                   {"_mass", 1.0},
                                   {"_angularDrag", 0.3},
                                   {"_isKinematic", true}});
    r["components"].push_back(Json{{"type", "ToiletRollSounds"},
                                   {"_tap", LevelSounds::Tap},
                                   {"_unroll", LevelSounds::Unroll},
                                   {"_backUp", LevelSounds::BackUp},
                                   {"_blocked", LevelSounds::Blocked}});
    // Once thrown and gone (off the floor, or at rest), the roll leaves the simulation.
    r["components"].push_back(Json{{"type", "ThrownRollWatch"}});
    // A back-up shows: the roll recoils with a squash and the roll that blocked it rocks.
    r["components"].push_back(Json{{"type", "BackUpFeedback"},
                                   {"_model", model},
                                   {"_recoilDistance", 0.22},
                                   {"_recoilDuration", 0.45},
                                   {"_squash", 0.22},
                                   {"_wiggleAngle", 10.0},
                                   {"_wiggleDuration", 0.55},
                                   {"_wiggleSwings", 3.0}});

    // Starts one radius up, the same height as the first key of the clip.
    b.Object(model, "Model", root, Transform(Vec(0, G::Radius, 0)));
    // The quarter turn about z lays the tube's long axis across the path. Its y scale is therefore
    // the width of the roll, while x and z are the diameter, the two that the clip shrinks.
    Json& p = b.Object(paper, "Paper", model,
                       Transform(Vec(0, 0, 0), Vec(0, 0, 90), Vec(diameter, G::Width, diameter)));
    // The inner radius is a share of the outer one, since the object's scale supplies the real
    // size.
    p["components"].push_back(
        Json{{"type", "MeshRenderer"},
             {"_mesh", "Tube"},
             {"_innerRadius", Round(G::CoreRadius / G::Radius)},
             {"_material", Material(LayerPaper(row.Height), "paper", Json::array({2, 1}))}});
    // In the paper's own scaled space: 0.5 times the diameter is the roll's radius. The volume
    // therefore shrinks along with the paper.
    p["components"].push_back(Json{{"type", "CylinderCollider"},
                                   {"id", paperVolume},
                                   {"_isTrigger", true},
                                   {"_radius", 0.5},
                                   {"_height", 1.0},
                                   {"_direction", 1}});
    p["components"].push_back(Json{{"type", "ToiletRollCollider"}});

    // Larger than the roll and reaching back over the paper just laid, for taps only: a tap near
    // a moving roll sends it back. It is on only while the roll rolls forwards.
    Json& tap = b.Object(tapArea, "Tap Area", model, Transform(Vec(0, 0, 0)));
    // Centred one radius back and four radii deep, so along the path it reaches from three radii
    // behind the roll's axis to one in front.
    tap["components"].push_back(Json{{"type", "BoxCollider"},
                                     {"id", tapVolume},
                                     {"enabled", false},
                                     {"_isTrigger", true},
                                     {"_center", Vec(0, 0.05f, -G::Radius)},
                                     {"_size", Vec(G::Width * 1.3f, diameter * 1.25f, diameter * 2.0f)}});
    tap["components"].push_back(Json{{"type", "ToiletRollCollider"}, {"_tapOnly", true}});

    // Slightly wider than the paper, so the core sticks out by 2% of the width at each end instead
    // of lying flush with the paper's faces.
    Json& c = b.Object(
        core, "Core", model,
        Transform(Vec(0, 0, 0), Vec(0, 0, 90), Vec(2 * G::CoreRadius, G::Width * 1.04f, 2 * G::CoreRadius)));
    c["components"].push_back(Json{{"type", "MeshRenderer"},
                                   {"_mesh", "Tube"},
                                   {"_innerRadius", 0.8},
                                   {"_castShadow", false},
                                   {"_material", Material(CoreColor, "paper", Json::array({1, 1}))}});

    // A quick hop up out of the roll: as it starts to shrink at the top, the play screen's coin
    // takes over there and flies to the total, landing before the win window opens.
    Json& k = b.Object(coin, "Coin", model, Transform(Vec(0, G::Radius + 0.8f, 0)));
    k["components"].push_back(Json{{"type", "Coin"},
                                   {"id", coinComponent},
                                   {"_model", disc},
                                   {"_durationAnim", 0.5},
                                   {"_durationScale", 0.15},
                                   {"_animHeight", 2.2},
                                   {"_animRotationSpeed", 1.5},
                                   {"_sound", LevelSounds::Coin}});
    Json& d = b.Object(disc, "Disc", coin);
    // Must be set before the face is created below, because that call can invalidate the reference
    // to the disc.
    d["active"] = false;
    d["components"].push_back(Json{{"type", "MeshRenderer"},
                                   {"_mesh", "Cylinder"},
                                   {"_size", Vec(1.4f, 0.16f, 1.4f)},
                                   {"_castShadow", false},
                                   {"_material", Material("#E9A21F")}});
    // A lighter face standing a little proud of both sides: a rim the camera can see.
    Json& f = b.Object(b.NextId(), "Face", disc);
    // Against the disc's 1.4 by 0.16, this leaves a rim 0.14 wide and stands 0.02 proud on each
    // side.
    f["components"].push_back(Json{{"type", "MeshRenderer"},
                                   {"_mesh", "Cylinder"},
                                   {"_size", Vec(1.12f, 0.2f, 1.12f)},
                                   {"_castShadow", false},
                                   {"_material", Material("#FFD55A")}});

    if (row.Stickman) {
        b.Object(trail, "Trail", root, Transform(Vec(0, 0, 0)));
    }
    // Taking the row's height away cancels the root's, so the paper lies just above the table even
    // for a raised roll: at height 0.5 the local y is -0.496. Trail adds no offset of its own, so
    // the same position works under either parent. The tiny z scale matches the clip's first key.
    Json& s = b.Object(strip, "Strip", row.Stickman ? trail : root,
                       Transform(Vec(0, 0.004f - row.Height, 0), nullptr, Vec(1, 1, 0.001f)));
    s["components"].push_back(Json{{"type", "MeshRenderer"},
                                   {"_mesh", "Box"},
                                   {"_size", Vec(G::Width * 0.94f, 0.006f, 1)},
                                   {"_castShadow", false},
                                   {"_material", Material(StripColor, "paper", Json::array({1, 4}))}});
}

// "Rolls": the rolls controller; every roll is its direct child.
void WriteRolls(TemplateBuilder& b, int levelRoot, const LevelRow& level, std::vector<Motion>& motions) {
    const int rolls = b.NextId();
    Json& o = b.Object(rolls, "Rolls", levelRoot);
    o["components"].push_back(Json{{"type", "ToiletRollsController"}, {"id", b.NextId()}});
    for (std::size_t i = 0; i < level.Rolls.size(); ++i) {
        const RollRow& row = level.Rolls[i];
        // A roll on the table gets its full length as run-out, so flat rolls of equal length end
        // up with the same key and share a controller.
        Motion m{row.Length, row.Height, row.Height > 0.0f ? SupportRunOut(level, row) : row.Length,
                 row.Stickman};
        // Named from 1, in step with how the tutorial steps count rolls.
        WriteRoll(b, rolls, static_cast<int>(i + 1), row, m);
        motions.push_back(m);
    }
}

// "Blocks": what lifts rolls. Solid, so thrown rolls bounce off them, and out of the way of taps.
void WriteBlocks(TemplateBuilder& b, int levelRoot, const LevelRow& level) {
    // A level without blocks gets no "Blocks" object at all.
    if (level.Blocks.empty()) {
        return;
    }
    static const char* const colors[] = {"#7FB7E6", "#F29E8E", "#9FD8A4", "#F3D37A"};
    const int blocks = b.NextId();
    b.Object(blocks, "Blocks", levelRoot);
    for (std::size_t i = 0; i < level.Blocks.size(); ++i) {
        const BlockRow& row = level.Blocks[i];
        // The box is centred on its position, so half its height puts its base on the table: a
        // block 0.5 high is centred at 0.25.
        Json& o = b.Object(b.NextId(), "Block " + std::to_string(i + 1), blocks,
                           Transform(Vec(row.X, row.Height * 0.5f, row.Z), Vec(0, row.Direction, 0)));
        o["layer"] = IgnoreRaycastLayer;
        o["components"].push_back(Json{{"type", "MeshRenderer"},
                                       {"_mesh", "Box"},
                                       {"_size", Vec(row.SizeX, row.Height, row.SizeZ)},
                                       {"_material", Material(colors[i % 4], "white")}});
        o["components"].push_back(
            Json{{"type", "BoxCollider"}, {"_size", Vec(row.SizeX, row.Height, row.SizeZ)}});
    }
}

// Rolls and blocks go through the builder. The stickmen, the shell and the tutorial are then added
// to the finished JSON in turn, without access to the builder's id counter. The caller's list of
// motions is filled along the way, in the order of the rolls.
Json WriteLevelTemplate(const LevelRow& level, std::vector<Motion>& motions) {
    TemplateBuilder b;
    const int root = b.NextId();
    b.Object(root, "Level " + std::to_string(level.Number), 0);
    WriteRolls(b, root, level, motions);
    WriteBlocks(b, root, level);
    Json levelTemplate = b.Build();
    AddStickmen(levelTemplate, level);
    AddLevelShell(levelTemplate, PlayAreaOf(level));
    AddTutorial(levelTemplate, level);
    return levelTemplate;
}

// The FNV-1a scheme: each byte is mixed in by XOR, then the hash is multiplied by the prime, with
// overflow wrapping as unsigned arithmetic does. The seed is a parameter so that one text can give
// two different hashes.
std::uint64_t Fnv(const std::string& s, std::uint64_t seed) {
    std::uint64_t h = seed;
    for (unsigned char ch : s) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    return h;
}

// Decides which catalog entries WriteContent drops and rebuilds, so an entry added by hand for a
// file in these folders is lost on the next run. The prefixes must stay in step with the folders
// cleaned there.
bool IsGeneratedFile(const std::string& file) {
    return file.rfind("Levels/", 0) == 0 || file.rfind("Rolls/", 0) == 0 || file.rfind("Characters/", 0) == 0;
}

// Creates missing folders and replaces the whole file. Binary mode keeps line ends as "\n" on
// every platform, so the output does not differ between machines.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        throw std::runtime_error(path.string() + ": cannot be written");
    }
}

// Templates keep one object per line, so a diff of two generations reads object by object.
std::string TemplateText(const Json& j) {
    // Roll controllers come through here too; having no "objects" member, they get the library's
    // plain indented form.
    if (!j.contains("objects")) {
        return j.dump(1) + "\n";
    }
    std::string out = "{\n  \"objects\": [\n";
    const auto& objects = j["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        out += "    " + objects[i].dump() + (i + 1 < objects.size() ? ",\n" : "\n");
    }
    return out + "  ]\n}\n";
}

// An animation controller with one curve per line: a figure's clips hold hundreds of keys.
std::string ControllerText(const Json& j) {
    std::string out = "{\n";
    bool firstMember = true;
    for (const auto& [key, value] : j.items()) {
        // Dumping the key through the library adds the quotes and any escapes, which matters
        // because the text around it is put together by hand.
        out += (firstMember ? "" : ",\n") + std::string("  ") + Json(key).dump() + ": ";
        firstMember = false;
        if (key != "clips") {
            out += value.dump();
            continue;
        }
        out += "[\n";
        for (std::size_t c = 0; c < value.size(); ++c) {
            const Json& clip = value[c];
            out += "    {";
            bool firstField = true;
            for (const auto& [field, v] : clip.items()) {
                // Held back so that the curves come last, each on its own line. The comma written
                // ahead of them relies on the clip having at least one other field.
                if (field == "curves") {
                    continue;
                }
                out += (firstField ? "" : ", ") + Json(field).dump() + ": " + v.dump();
                firstField = false;
            }
            out += ", \"curves\": [\n";
            // A lookup on a const object does not add a missing key, so each clip must carry
            // "curves".
            const Json& curves = clip["curves"];
            for (std::size_t k = 0; k < curves.size(); ++k) {
                out += "      " + curves[k].dump() + (k + 1 < curves.size() ? ",\n" : "\n");
            }
            out += "    ]}" + std::string(c + 1 < value.size() ? ",\n" : "\n");
        }
        out += "  ]";
    }
    return out + "\n}\n";
}

}  // namespace

// Joins two 64-bit hashes of the address into 32 hex digits; the buffer has one more place for the
// terminator. The id depends on nothing but the address, so it survives regeneration, while a
// renamed address or a changed seed gives a new one.
std::string StableId(const std::string& address) {
    char buf[33];
    std::snprintf(buf, sizeof(buf), "%016llx%016llx",
                  static_cast<unsigned long long>(Fnv(address, 1469598103934665603ull)),
                  static_cast<unsigned long long>(Fnv(address, 0x9e3779b97f4a7c15ull)));
    return buf;
}

// Files are keyed by path, and a level's path comes from its number, so the numbers must be unique
// or a later level replaces an earlier one.
GeneratedContent Generate(const std::vector<LevelRow>& levels) {
    GeneratedContent out;
    std::set<std::string> controllers;
    // The stick figure's and the cabin's controllers, once, if any level has a figure.
    const bool figures = std::any_of(levels.begin(), levels.end(), [](const LevelRow& level) {
        return std::any_of(level.Rolls.begin(), level.Rolls.end(),
                           [](const RollRow& r) { return r.Stickman; });
    });
    if (figures) {
        for (const auto& [address, json] :
             {std::pair{std::string(StickmanControllerAddress), StickmanController()},
              std::pair{std::string(BioToiletControllerAddress), BioToiletController()}}) {
            const std::string file = address + ".json";
            out.Files[file] = json;
            out.Assets.push_back({address, file, "AnimationController", {}});
        }
    }
    for (const LevelRow& level : levels) {
        std::vector<Motion> motions;
        const std::string file = "Levels/Level " + std::to_string(level.Number) + ".prefab.json";
        out.Files[file] = WriteLevelTemplate(level, motions);
        out.Assets.push_back(
            {"Levels/Level " + std::to_string(level.Number) + ".prefab", file, "Template", {"Levels"}});
        for (const Motion& m : motions) {
            // The set spans all levels, so a motion that comes up again, in the same level or a
            // later one, reuses the controller made for the first.
            if (controllers.insert(m.Key()).second) {
                const std::string cfile = "Rolls/" + m.Key() + ".controller.json";
                out.Files[cfile] = RollController(m);
                out.Assets.push_back({ControllerAddress(m), cfile, "AnimationController", {}});
            }
        }
    }
    return out;
}

void WriteContent(const GeneratedContent& content, const std::filesystem::path& contentDir) {
    const auto catalogPath = contentDir / "catalog.json";
    std::ifstream in(catalogPath);
    if (!in) {
        throw std::runtime_error(catalogPath.string() + ": cannot be read");
    }
    // Parsing is told not to throw, so broken JSON comes back as a discarded value and is reported
    // below together with the catalog's path.
    Json catalog = Json::parse(in, nullptr, false);
    if (catalog.is_discarded() || !catalog.contains("assets") || !catalog["assets"].is_array()) {
        throw std::runtime_error(catalogPath.string() + ": not a catalog (expected {\"assets\": [...]})");
    }
    // Everything is built before anything is written, so a fault leaves the content as it was.
    Json assets = Json::array();
    for (const Json& entry : catalog["assets"]) {
        // An entry without a "file" counts as not generated and is kept. Kept entries stay in
        // their old order, ahead of the generated ones.
        if (!IsGeneratedFile(entry.value("file", ""))) {
            assets.push_back(entry);
        }
    }
    for (const GeneratedAsset& a : content.Assets) {
        Json e{{"address", a.Address}, {"file", a.File}, {"type", a.Type}, {"id", StableId(a.Address)}};
        if (!a.Labels.empty()) {
            e["labels"] = a.Labels;
        }
        assets.push_back(std::move(e));
    }
    std::string catalogText = "{\n  \"assets\": [\n";
    for (std::size_t i = 0; i < assets.size(); ++i) {
        catalogText += "    " + assets[i].dump() + (i + 1 < assets.size() ? ",\n" : "\n");
    }
    catalogText += "  ]\n}\n";

    // Clears out what earlier runs left behind, such as the template of a level since taken out of
    // the table. Only .json files directly in these folders are removed; subfolders and other file
    // types stay.
    for (const char* dir : {"Levels", "Rolls", "Characters"}) {
        if (!std::filesystem::exists(contentDir / dir)) {
            continue;
        }
        for (const auto& f : std::filesystem::directory_iterator(contentDir / dir)) {
            const std::string rel = std::string(dir) + "/" + f.path().filename().string();
            if (f.is_regular_file() && f.path().extension() == ".json" && !content.Files.contains(rel)) {
                std::filesystem::remove(f.path());
            }
        }
    }
    for (const auto& [file, json] : content.Files) {
        WriteText(contentDir / file,
                  file.rfind("Characters/", 0) == 0 ? ControllerText(json) : TemplateText(json));
    }
    // Written last, so a failure while writing one of the files above throws before the old
    // catalog is replaced.
    WriteText(catalogPath, catalogText);
}

}  // namespace Tools::LevelGen
