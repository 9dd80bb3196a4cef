#include "tools/levelgen/TutorialWriter.h"

#include "tools/levelgen/RollGeometry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tools::LevelGen {

namespace {

namespace G = RollGeometry;
using Json = nlohmann::ordered_json;

// The look of the guidance: a blue arrow with a white rim, and the windows' paper white panel.
constexpr const char* PointerColor = "#2F80ED";
constexpr const char* RimColor = "#FFFFFF";
constexpr const char* PanelColor = "#FFF8EE";
constexpr const char* InkColor = "#3B3340";

// The main scene's camera looks down at 56 degrees; the arrow is tilted by as much so that it
// faces the player flat on, like a sign, and points straight down the screen at its roll.
constexpr float CameraPitch = 56.0f;
// On the screen, from the top of the roll's outline to the arrow's tip at the bottom of a bob. The
// camera sees heights shortened by cos(pitch), so the tip stands that much higher in the world.
constexpr float PointerGap = 0.25f;
constexpr float FirstPointerDelay = 0.5f;  // the play screen fades in first
constexpr float FadeOn = 0.3f;
// The panel going out is quicker than the next one coming in, so a swap reads as one panel changing
// its words rather than two pills half seen through each other.
constexpr float FadeOff = 0.15f;

// To the thousandth, as a double, so that the file reads 0.3 and not 0.30000001192092896.
double Round(float v) {
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

Json Vec(float x, float y, float z) {
    return Json::array({Round(x), Round(y), Round(z)});
}

int NextFreeId(const Json& objects) {
    int next = 1;
    for (const Json& o : objects) {
        next = std::max(next, o.value("id", 0) + 1);
        for (const Json& c : o.value("components", Json::array())) {
            next = std::max(next, c.value("id", 0) + 1);
        }
    }
    return next;
}

const Json& FindObject(const Json& objects, const std::string& name) {
    for (const Json& o : objects) {
        if (o.value("name", "") == name) {
            return o;
        }
    }
    throw std::runtime_error("the level template has no object named '" + name + "'");
}

// The roll component of "Roll k": the one that has an animation to drive.
int RollComponent(const Json& objects, int roll) {
    const Json& o = FindObject(objects, "Roll " + std::to_string(roll));
    for (const Json& c : o.value("components", Json::array())) {
        if (c.contains("_animation") && c.contains("id")) {
            return c["id"].get<int>();
        }
    }
    throw std::runtime_error("'Roll " + std::to_string(roll) + "' of the level template carries no roll");
}

Json Unlit(const char* color) {
    return Json{{"_color", color}, {"_unlit", true}};
}

class Writer {
public:
    explicit Writer(Json& objects) : _objects(objects), _next(NextFreeId(objects)) {}

    int NextId() { return _next++; }
    Json& Object(int id, const std::string& name, int parent, Json transform = nullptr) {
        Json o;
        o["id"] = id;
        o["name"] = name;
        o["parent"] = parent;
        if (!transform.is_null()) {
            o["transform"] = std::move(transform);
        }
        o["components"] = Json::array();
        _objects.push_back(std::move(o));
        return _objects.back();
    }

    // A box of the arrow: its centre and turn about the arrow's own z, in the arrow's plane.
    void Part(int parent, const std::string& name, float x, float y, float angle, float length, float width,
              float depth, const char* color) {
        Json& o = Object(NextId(), name, parent,
                         Json{{"position", Vec(x, y, depth)}, {"rotation", Vec(0, 0, angle)}});
        o["components"].push_back(Json{{"type", "MeshRenderer"},
                                       {"_mesh", "Box"},
                                       {"_size", Vec(width, length, 0.06f)},
                                       {"_castShadow", false},
                                       {"_material", Unlit(color)}});
    }

    // An arrow pointing down with its tip at the pointer's origin: a shaft and a V-shaped head,
    // blue on a white rim that sits a little behind it.
    void Arrow(int parent) {
        constexpr float Shaft = 0.8f, Arm = 0.62f, Width = 0.24f, Rim = 0.08f;
        const float armX = Arm * 0.5f * std::sin(3.14159265f / 4.0f);
        for (const bool rim : {true, false}) {
            const float grow = rim ? Rim : 0.0f;
            const float depth = rim ? 0.03f : 0.0f;  // behind, seen from the camera
            const char* color = rim ? RimColor : PointerColor;
            const std::string kind = rim ? " Rim" : "";
            Part(parent, "Shaft" + kind, 0, 0.15f + Shaft * 0.5f, 0, Shaft + grow, Width + grow, depth,
                 color);
            Part(parent, "Left Arm" + kind, -armX, armX, 45, Arm + grow, Width + grow, depth, color);
            Part(parent, "Right Arm" + kind, armX, armX, -45, Arm + grow, Width + grow, depth, color);
        }
    }

    // The pointer over a roll: switched on while its step waits; the arrow inside bobs.
    int Pointer(int parent, const RollRow& roll, float showDelay) {
        const int pointer = NextId();
        const float tipHeight =
            roll.Height + G::Radius + (G::Radius + PointerGap) / std::cos(CameraPitch * 3.14159265f / 180.0f);
        Json& o =
            Object(pointer, "Pointer", parent,
                   Json{{"position", Vec(roll.X, tipHeight, roll.Z)}, {"rotation", Vec(CameraPitch, 0, 0)}});
        o["active"] = false;
        const int arrow = NextId();
        Json& a = Object(arrow, "Arrow", pointer);
        a["components"].push_back(Json{{"type", "TutorialPointer"},
                                       {"_bobHeight", 0.3},
                                       {"_bobPeriod", 0.9},
                                       {"_pulse", 0.12},
                                       {"_showDelay", Round(showDelay)},
                                       {"_popDuration", 0.3}});
        Arrow(arrow);
        return pointer;
    }

    // A panel at the top of the play screen, under the level's number; returns its group's id.
    int Panel(int gameplayWindow, int index, const std::string& text) {
        const int panel = NextId();
        const int group = NextId();
        Json& o = Object(panel, "Tutorial Panel " + std::to_string(index), gameplayWindow);
        o["active"] = false;
        o["components"].push_back(Json{{"type", "UiRect"},
                                       {"_anchorMin", {0.5, 1}},
                                       {"_anchorMax", {0.5, 1}},
                                       {"_pivot", {0.5, 1}},
                                       {"_sizeDelta", {860, 140}},
                                       {"_anchoredPosition", {0, -330}}});
        o["components"].push_back(
            Json{{"type", "CanvasGroup"}, {"id", group}, {"_alpha", 0.0}, {"_catchesTouches", false}});
        o["components"].push_back(Json{
            {"type", "UiImage"}, {"_color", PanelColor}, {"_cornerRadius", 70}, {"_touchTarget", false}});
        Json& label = Object(NextId(), "Text", panel);
        label["components"].push_back(Json{{"type", "UiRect"},
                                           {"_anchorMin", {0, 0}},
                                           {"_anchorMax", {1, 1}},
                                           {"_pivot", {0.5, 0.5}},
                                           {"_sizeDelta", {0, 0}},
                                           {"_anchoredPosition", {0, 0}}});
        label["components"].push_back(Json{{"type", "Text"},
                                           {"_text", text},
                                           {"_fontSize", 62},
                                           {"_color", InkColor},
                                           {"_fontPath", "Fonts/Comfortaa-Bold.ttf"}});
        return group;
    }

private:
    Json& _objects;
    int _next;
};

// Seconds a roll takes to unroll completely (the clip's length).
float RollSeconds(const RollRow& roll) {
    return std::max(1.0f, std::round(roll.Length / G::Speed * G::FrameRate) / G::FrameRate);
}

}  // namespace

void AddTutorial(Json& levelTemplate, const LevelRow& level) {
    if (level.Steps.empty()) {
        return;
    }
    Json& objects = levelTemplate["objects"];
    const int root = objects.at(0)["id"].get<int>();
    const int gameplayWindow = FindObject(objects, "Gameplay Window")["id"].get<int>();
    std::vector<int> rolls;
    for (std::size_t r = 1; r <= level.Rolls.size(); ++r) {
        rolls.push_back(RollComponent(objects, static_cast<int>(r)));
    }

    Writer w(objects);
    const int tutorial = w.NextId();
    const int tutorialComponent = w.NextId();
    // The tutorial object first: its steps are its children, and it wakes before them.
    const std::size_t tutorialIndex = objects.size();
    w.Object(tutorial, "Tutorial", root);
    Json steps = Json::array();
    for (std::size_t k = 0; k < level.Steps.size(); ++k) {
        const StepRow& row = level.Steps[k];
        const int stepObject = w.NextId();
        const int step = w.NextId();
        w.Object(stepObject, "Step " + std::to_string(k + 1), tutorial);
        // A later pointer waits until the roll tapped before has rolled out of its way.
        const float delay =
            k == 0 ? FirstPointerDelay
                   : RollSeconds(level.Rolls[static_cast<std::size_t>(level.Steps[k - 1].Target - 1)]);
        const int pointer =
            w.Pointer(stepObject, level.Rolls[static_cast<std::size_t>(row.Target - 1)], delay);
        Json component{{"type", "StepTutorialWaitClick"}, {"id", step}, {"_parentStep", pointer}};
        if (!row.Text.empty()) {
            component["_additionalUI"] = w.Panel(gameplayWindow, static_cast<int>(k + 1), row.Text);
            component["_durationFadeOn"] = Round(FadeOn);
            component["_durationFadeOff"] = Round(FadeOff);
        }
        Json blocked = Json::array();
        for (int r : row.Blocked) {
            blocked.push_back(rolls[static_cast<std::size_t>(r - 1)]);
        }
        component["_disabledObjects"] = std::move(blocked);
        component["_target"] = rolls[static_cast<std::size_t>(row.Target - 1)];
        // Found again by id: the list has grown since the step's object was made.
        for (Json& o : objects) {
            if (o["id"] == stepObject) {
                o["components"].push_back(std::move(component));
                break;
            }
        }
        steps.push_back(step);
    }
    objects[tutorialIndex]["components"].push_back(
        Json{{"type", "TutorialLevel"}, {"id", tutorialComponent}, {"_steps", std::move(steps)}});
}

}  // namespace Tools::LevelGen
