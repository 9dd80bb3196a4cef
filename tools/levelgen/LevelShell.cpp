#include "tools/levelgen/LevelShell.h"

#include "tools/levelgen/LevelSounds.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace Tools::LevelGen {

namespace {

using Json = nlohmann::ordered_json;

// Colours of the windows: warm paper white panels, a green "Next", gold coins.
constexpr const char* PanelColor = "#FFF8EE";
constexpr const char* InkColor = "#3B3340";
constexpr const char* NextColor = "#4CC26A";
constexpr const char* ButtonColor = "#5AA9E6";
constexpr const char* CoinColor = "#FFC83A";
constexpr const char* CoinRimColor = "#E9A21F";
constexpr const char* CoinLightColor = "#FFF1B8";
constexpr const char* TitleColor = "#E8894A";
constexpr const char* BackdropColor = "#1B2438A0";  // the table dimmed behind a window
// The game's one face, shipped in the content with its licence (content/Fonts).
constexpr const char* FontPath = "Fonts/Comfortaa-Bold.ttf";

class ShellBuilder {
public:
    // Starts the counter one above the highest id found on an object or a component, so that new
    // ids cannot collide with the template's. With objects 1 and 2 and a component 7, the first
    // new id is 8. An entry without an id counts as 0 and leaves the counter at 1 or higher.
    explicit ShellBuilder(Json& objects) : _objects(objects) {
        for (const Json& o : objects) {
            _next = std::max(_next, o.value("id", 0) + 1);
            for (const Json& c : o.value("components", Json::array())) {
                _next = std::max(_next, c.value("id", 0) + 1);
            }
        }
    }
    // Drawing an id creates nothing. The caller may put it into a reference first and give it to
    // an object or component later.
    int NextId() { return _next++; }
    // A new object; returns its index in the object list (references to it stay valid).
    std::size_t Object(int id, const std::string& name, int parent) {
        // The json type is the ordered one, so the keys are kept in the order they are set here.
        Json o;
        o["id"] = id;
        o["name"] = name;
        o["parent"] = parent;
        o["components"] = Json::array();
        _objects.push_back(std::move(o));
        return _objects.size() - 1;
    }
    // The reference is good only until the next Object call, because appending can move the
    // elements of the list. Keep the index or the id across such calls, not the reference.
    Json& At(std::size_t index) { return _objects[index]; }
    // Components stay in the order they are added. The component is taken by value and moved into
    // the list.
    void Add(std::size_t object, Json component) {
        _objects[object]["components"].push_back(std::move(component));
    }

private:
    Json& _objects;
    int _next = 1;
};

// Callers pass the pairs as braced lists, which become JSON arrays: {420, 120} is written as [420,
// 120].
Json Rect(Json anchorMin, Json anchorMax, Json pivot, Json size, Json position) {
    return Json{{"type", "UiRect"},
                {"_anchorMin", std::move(anchorMin)},
                {"_anchorMax", std::move(anchorMax)},
                {"_pivot", std::move(pivot)},
                {"_sizeDelta", std::move(size)},
                {"_anchoredPosition", std::move(position)}};
}

// Both anchors and the pivot sit at 0.5, so only size and offset vary. Centered(860, 1040, 0, 40)
// writes a size of [860, 1040] and a position of [0, 40].
Json Centered(float w, float h, float x, float y) {
    return Rect({0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {w, h}, {x, y});
}

// The anchors span 0 to 1 on both axes and the size adds nothing to that, so the rect has no
// measure of its own to keep in step with its parent.
Json Stretch() {
    return Rect({0, 0}, {1, 1}, {0.5, 0.5}, {0, 0}, {0, 0});
}

// Keeps a full-screen panel's content out of a notch and above a home indicator.
Json SafeArea() {
    return Json{{"type", "SafeAreaUI"}, {"_ignoreBottomSafeZone", false}};
}

// A radius of half the shorter side rounds the ends fully: 48 makes a circle of the 96 by 96 coin,
// and 60 makes a pill of the 420 by 120 level panel.
Json Image(const char* color, float cornerRadius) {
    return Json{{"type", "UiImage"}, {"_color", color}, {"_cornerRadius", cornerRadius}};
}

Json Label(const std::string& text, float size, const char* color) {
    return Json{{"type", "Text"},  {"_text", text},         {"_fontSize", size},
                {"_color", color}, {"_fontPath", FontPath}, {"_shrinkToFit", true}};
}

// An ease that starts fast and settles: scale pops open, fades come in quickly.
Json EaseOut() {
    // A straight line from 0 to 1 would have a slope of 1. Leaving at 2.2 gives the fast start,
    // and arriving with a slope of 0 gives the soft stop.
    return Json::array({Json{{"time", 0}, {"value", 0}, {"outTangent", 2.2}},
                        Json{{"time", 1}, {"value", 1}, {"inTangent", 0}}});
}

// The target is the id of a CanvasGroup component. The windows write that group with an alpha of
// 0.0, equal to the close value here, so the stored state agrees with the closed end of the fade.
Json Fade(int id, int group, float duration, float delay) {
    return Json{
        {"type", "AnimationWindowFade"}, {"id", id},         {"_duration", duration}, {"_delay", delay},
        {"_animationCurve", EaseOut()},  {"_target", group}, {"_showValue", 1.0},     {"_closeValue", 0.0}};
}

// Unlike Fade, this targets the id of an object, the window itself. The win and lose windows are
// stored with a scale of 0, 0, 0 to agree with the closed scale here.
Json Scale(int id, int target, float duration, float delay) {
    return Json{{"type", "AnimationWindowShowScale"},
                {"id", id},
                {"_duration", duration},
                {"_delay", delay},
                {"_animationCurve", EaseOut()},
                {"_target", target},
                {"_showScale", Json::array({1, 1, 1})},
                {"_closedScale", Json::array({0, 0, 0})}};
}

// A bright burst from one front corner of the table, aimed up and inwards.
Json Confetti(int id) {
    const Json colors = Json::array({"#F44336", "#FFC107", "#4CAF50", "#2196F3", "#9C27B0", "#FF5722"});
    // The two bursts add up to 130 particles, 90 at once and 40 shortly after. The colour keys
    // hold full alpha until 0.75 of a particle's life and then run down to zero, so a particle
    // living 2.2 begins to fade at 1.65.
    return Json{
        {"type", "ParticleEffect"},
        {"id", id},
        {"_duration", 1.0},
        {"_bursts", Json::array({Json{{"Time", 0}, {"Count", 90}}, Json{{"Time", 0.15}, {"Count", 40}}})},
        {"_startLifetime", Json::array({2.2, 3.2})},
        {"_startSpeed", Json::array({8, 13})},
        {"_startSize", Json::array({0.14, 0.24})},
        {"_startSpin", Json::array({180, 540})},
        {"_coneAngle", 28},
        {"_gravity", 0.45},
        {"_drag", 1.4},
        {"_startColors", colors},
        {"_colorOverLife", Json{{"Keys", Json::array({Json{{"Time", 0}, {"Value", "#FFFFFFFF"}},
                                                      Json{{"Time", 0.75}, {"Value", "#FFFFFFFF"}},
                                                      Json{{"Time", 1}, {"Value", "#FFFFFF00"}}})}}},
        {"_aspect", 0.55},
        {"_flutter", 2.0}};
}

// Returns the id of the first match in list order. Nothing is added to the template by the search.
int FindComponent(const Json& objects, const std::string& type) {
    for (const Json& o : objects) {
        for (const Json& c : o.value("components", Json::array())) {
            // A component of the right type but without an id is passed over, since nothing could
            // refer to it. The check also has to come before the read below, as reading a missing
            // key of a const json is not allowed.
            if (c.value("type", "") == type && c.contains("id")) {
                return c["id"].get<int>();
            }
        }
    }
    // Stopping here keeps a reference to a component that does not exist out of the finished
    // template.
    throw std::runtime_error("the level template has no " + type + " with an id");
}

// A button that dips a little under the finger (about its centre) besides its darker shade.
constexpr float PressedScale = 0.9f;

Json ButtonOf(int id) {
    Json button{{"type", "Button"}, {"_pressedScale", PressedScale}};
    if (id != 0) {
        button["id"] = id;
    }
    return button;
}

// Every button clicks.
Json ClickSound() {
    return Json{{"type", "ButtonSound"}, {"_sound", LevelSounds::Click}};
}

// A piece of an icon: a rounded box at (x, y) from its parent's centre, turned by `degrees`.
void IconPart(ShellBuilder& b, int parent, const char* name, float w, float h, float x, float y,
              float degrees, const char* color) {
    const std::size_t o = b.Object(b.NextId(), name, parent);
    if (degrees != 0.0f) {
        b.At(o)["transform"] = Json{{"rotation", Json::array({0, 0, degrees})}};
    }
    b.Add(o, Centered(w, h, x, y));
    b.Add(o, Image(color, std::min(w, h) * 0.5f));
}

// A circular arrow turning clockwise, `size` across: an open ring of short turned strokes with a
// solid head at its upper end pointing into the gap, which is what players read as "again".
void ReloadArrow(ShellBuilder& b, int parent, float size) {
    constexpr float Pi = 3.14159265f;
    const std::size_t icon = b.Object(b.NextId(), "Reload Arrow", parent);
    const int iconId = b.At(icon)["id"].get<int>();
    b.Add(icon, Centered(size, size, 0, 0));
    const float radius = size * 0.34f;
    const float stroke = size * 0.15f;
    // The ring runs from just left of the top (head end) round to the upper right, leaving a gap.
    constexpr float headAngle = 105.0f;
    constexpr float tailAngle = 395.0f;
    constexpr int strokes = 16;
    const float step = (tailAngle - headAngle) / strokes;
    const float length = 2.0f * radius * std::sin(step * 0.5f * Pi / 180.0f) + stroke * 0.9f;
    for (int i = 0; i < strokes; ++i) {
        const float a = headAngle + step * (static_cast<float>(i) + 0.5f);
        const float r = a * Pi / 180.0f;
        IconPart(b, iconId, "Stroke", length, stroke, radius * std::cos(r), radius * std::sin(r), a + 90.0f,
                 "#FFFFFF");
    }
    // The head: slices across the clockwise direction, shortening towards the tip.
    const float h = headAngle * Pi / 180.0f;
    const float dirX = std::cos(h - Pi * 0.5f), dirY = std::sin(h - Pi * 0.5f);
    const float baseX = radius * std::cos(h) - dirX * stroke * 0.3f;
    const float baseY = radius * std::sin(h) - dirY * stroke * 0.3f;
    constexpr int slices = 6;
    const float depth = size * 0.3f;
    for (int i = 0; i < slices; ++i) {
        const float t = static_cast<float>(i) / slices;
        const float along = depth * (t + 0.5f / slices);
        IconPart(b, iconId, "Head", depth / slices * 1.3f, size * 0.42f * (1.0f - t) + 2.0f,
                 baseX + dirX * along, baseY + dirY * along, headAngle - 90.0f, "#FFFFFF");
    }
}

// A round button with a circular arrow on it: reload and retry.
void ReloadButton(ShellBuilder& b, int parent, const std::string& name, Json rect, int buttonId) {
    const std::size_t o = b.Object(b.NextId(), name, parent);
    const int self = b.At(o)["id"].get<int>();
    b.Add(o, std::move(rect));
    b.Add(o, Image(ButtonColor, 75));
    b.Add(o, ButtonOf(buttonId));
    b.Add(o, ClickSound());
    ReloadArrow(b, self, 96);
}

// The sound switch, round like the reload button: a white speaker with its waves while the sound
// is on, with a cross while it is muted.
void MuteButton(ShellBuilder& b, int parent, Json rect) {
    const std::size_t o = b.Object(b.NextId(), "Mute Button", parent);
    const int self = b.At(o)["id"].get<int>();
    const int on = b.NextId();
    const int off = b.NextId();
    b.Add(o, std::move(rect));
    b.Add(o, Image(ButtonColor, 75));
    b.Add(o, ButtonOf(0));
    b.Add(o, ClickSound());
    b.Add(o, Json{{"type", "MuteButton"}, {"_iconOn", on}, {"_iconOff", off}});
    // The speaker: a box and a cone widening to the right, in slices.
    const std::size_t speaker = b.Object(b.NextId(), "Speaker", self);
    const int speakerId = b.At(speaker)["id"].get<int>();
    b.Add(speaker, Centered(150, 150, 0, 0));
    const struct {
        float X, W, H, R;
    } parts[] = {{-34, 20, 32, 4}, {-21, 8, 42, 2}, {-14, 8, 54, 2}, {-7, 8, 66, 3}};
    for (const auto& part : parts) {
        const std::size_t slice = b.Object(b.NextId(), "Cone", speakerId);
        b.Add(slice, Centered(part.W, part.H, part.X, 0));
        b.Add(slice, Image("#FFFFFF", part.R));
    }
    const std::size_t waves = b.Object(on, "Waves", self);
    b.Add(waves, Centered(60, 100, 26, 4));
    b.Add(waves, Label(")))", 54, "#FFFFFF"));
    const std::size_t cross = b.Object(off, "Cross", self);
    b.At(cross)["active"] = false;
    b.Add(cross, Centered(60, 100, 26, 4));
    b.Add(cross, Label("\u00D7", 70, "#FFFFFF"));
}

// A coin: a darker rim, a gold face with a fine groove inside its edge, a raised bar in the middle
// lit from the upper left, and a shine: it reads as struck metal, not as a yellow dot.
int CoinIcon(ShellBuilder& b, int parent, Json rect, float size) {
    const std::size_t icon = b.Object(b.NextId(), "Coin", parent);
    const int iconId = b.At(icon)["id"].get<int>();
    b.Add(icon, std::move(rect));
    b.Add(icon, Image(CoinRimColor, size * 0.5f));
    IconPart(b, iconId, "Face", size * 0.84f, size * 0.84f, 0, 0, 0, CoinColor);
    IconPart(b, iconId, "Groove", size * 0.66f, size * 0.66f, 0, 0, 0, CoinRimColor);
    IconPart(b, iconId, "Inner Face", size * 0.58f, size * 0.58f, 0, 0, 0, CoinColor);
    IconPart(b, iconId, "Emboss Light", size * 0.13f, size * 0.36f, -size * 0.02f, size * 0.015f, 0,
             CoinLightColor);
    IconPart(b, iconId, "Emboss", size * 0.12f, size * 0.34f, size * 0.01f, -size * 0.01f, 0, CoinRimColor);
    IconPart(b, iconId, "Shine", size * 0.1f, size * 0.24f, -size * 0.24f, size * 0.2f, -40, CoinLightColor);
    return iconId;
}

// The coin total of the play screen, under the level label. A finished roll's coin flies from the
// top of its rise onto the pill's coin, with a little wind-up before it darts off; the pill swells
// about its centre as each one lands.
void CoinPill(ShellBuilder& b, int parent) {
    const std::size_t pill = b.Object(b.NextId(), "Coin Pill", parent);
    const int pillId = b.At(pill)["id"].get<int>();
    const int label = b.NextId();
    b.Add(pill, Rect({0.5, 1}, {0.5, 1}, {0.5, 0.5}, {300, 96}, {0, -248}));
    b.Add(pill, Image(PanelColor, 48));
    const int icon = CoinIcon(b, pillId, Rect({0, 0.5}, {0, 0.5}, {0, 0.5}, {76, 76}, {12, 0}), 76);
    // The flying coin is the 96-pixel coin of the win window: it appears a little larger than the
    // roll's coin it takes over from and lands at the size of the pill's 76-pixel coin.
    b.Add(pill, Json{{"type", "CoinCounter"},
                     {"_text", label},
                     {"_prefabCoin", CoinIconAddress},
                     {"_target", icon},
                     {"_durationSpawn", 0.12},
                     {"_durationFly", 0.5},
                     {"_easeFly", "InBack"},
                     {"_scaleSpawn", 1.1},
                     {"_scaleLand", 76.0 / 96.0},
                     {"_punchScale", 1.18},
                     {"_durationPunch", 0.22},
                     {"_soundLand", LevelSounds::CoinTick}});
    const std::size_t count = b.Object(b.NextId(), "Count", pillId);
    b.Add(count, Rect({0, 0}, {1, 1}, {0.5, 0.5}, {-120, -16}, {40, 0}));
    Json t = Label("0", 56, InkColor);
    t["id"] = label;
    b.Add(count, std::move(t));
}

// The camera of the game view: the angles the table is seen at and the lens. The fit finds the
// distance for the screen's shape, so only the angles and the lens are authored here. Turned a
// little about the vertical, so the rolls show their round ends and the holes of their cores.
constexpr float GameViewPitch = 52.0f;
constexpr float GameViewYaw = -10.0f;
constexpr float FieldOfView = 52.0f;
// The opening view looks at the rolls from lower down, then rises to the game view.
constexpr float OpeningPitch = 24.0f;
constexpr float OpeningWait = 0.45f;
constexpr float RiseTime = 1.3f;

struct Box {
    nlohmann::ordered_json Center;
    nlohmann::ordered_json Size;
};

// Around the resting places of the rolls, with room for their height and a little table around
// them; never smaller than a third of the table, so one roll is not a close-up of a paper grain.
Box RollsBox(const Json& objects, int rollsController) {
    int rollsObject = -1;
    for (const Json& o : objects) {
        for (const Json& c : o.value("components", Json::array())) {
            if (c.value("id", 0) == rollsController) {
                rollsObject = o["id"].get<int>();
            }
        }
    }
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f, top = 0.0f;
    for (const Json& o : objects) {
        if (o.value("parent", -1) != rollsObject || !o.contains("transform")) {
            continue;
        }
        const Json p = o["transform"].value("position", Json::array({0, 0, 0}));
        const float x = p[0].get<float>(), y = p[1].get<float>(), z = p[2].get<float>();
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
        top = std::max(top, y);
    }
    if (minX > maxX) {
        minX = maxX = minZ = maxZ = 0.0f;
    }
    // A little closer than all of them: the rise to the game view reveals the rest.
    constexpr float Closer = 0.7f;
    constexpr float Around = 0.8f;
    constexpr float Smallest = 3.5f;
    const float sx = std::max(Closer * (maxX - minX) + 2 * Around, Smallest);
    const float sz = std::max(Closer * (maxZ - minZ) + 2 * Around, Smallest);
    const float height = top + 1.2f;
    return Box{Json::array({(minX + maxX) / 2, height / 2, (minZ + maxZ) / 2}),
               Json::array({sx, height, sz})};
}

Json Fit(const Box& box, Json marginMin, Json marginMax) {
    return Json{{"type", "CameraFit"},
                {"_boxCenter", box.Center},
                {"_boxSize", box.Size},
                {"_marginMin", std::move(marginMin)},
                {"_marginMax", std::move(marginMax)},
                {"_useSafeArea", true}};
}

struct Cameras {
    int GameView = 0;  // the object
};

// The two views of the level and the switch between them. The opening view is live at once (it
// cuts in, so a new level never blends from the last one); after the wait the game view takes
// over and the camera rises to it.
Cameras AddCameras(ShellBuilder& b, int root, const Box& rolls, const PlayArea& area) {
    const int opening = b.NextId();
    const int game = b.NextId();
    const std::size_t o = b.Object(b.NextId(), "Cameras", root);
    const int cameras = b.At(o)["id"].get<int>();
    b.Add(o, Json{{"type", "SwitchVirtualCamera"},
                  {"_virtualCameraStart", opening},
                  {"_virtualCameraGame", game},
                  {"_durationWait", OpeningWait}});

    const std::size_t start = b.Object(b.NextId(), "Opening View", cameras);
    b.At(start)["transform"] = Json{{"rotation", Json::array({OpeningPitch, GameViewYaw, 0})}};
    b.Add(start, Json{{"type", "VirtualCamera"},
                      {"id", opening},
                      {"_priority", 20},
                      {"_fieldOfView", FieldOfView},
                      {"_blendTime", 0.0}});
    b.Add(start, Fit(rolls, Json::array({0.04, 0.06}), Json::array({0.04, 0.16})));

    // The whole table top and whatever the level plays beyond it, down to the table top's front
    // edge, and above it the rolls on their supports and the cabins of the stick figures.
    constexpr float TableFront = -0.5f;
    const Box played{
        Json::array(
            {(area.Min.x + area.Max.x) / 2, (TableFront + area.Max.y) / 2, (area.Min.z + area.Max.z) / 2}),
        Json::array({area.Max.x - area.Min.x, area.Max.y - TableFront, area.Max.z - area.Min.z})};
    const std::size_t view = b.Object(b.NextId(), "Game View", cameras);
    b.At(view)["active"] = false;
    b.At(view)["transform"] = Json{{"rotation", Json::array({GameViewPitch, GameViewYaw, 0})}};
    b.Add(view, Json{{"type", "VirtualCamera"},
                     {"id", game},
                     {"_priority", 20},
                     {"_fieldOfView", FieldOfView},
                     {"_blendTime", RiseTime}});
    // The level label, the buttons and the coin pill under them take 296 of the canvas's 1440
    // mean reference pixels.
    b.Add(view, Fit(played, Json::array({0.03, 0.035}), Json::array({0.03, 0.22})));
    return Cameras{b.At(view)["id"].get<int>()};
}

// Confetti for the win window, anchored to points of the game view's screen so that it frames the
// window on any screen shape: a shower from the top, then cannons from the lower corners that shoot up the
// sides past the panel, and one from the middle. The scraps are small for being this close to the eye.
Json CloseConfetti(int id, int count, float speedMin, float speedMax, float cone) {
    Json c = Confetti(id);
    c["_bursts"] = Json::array({Json{{"Time", 0}, {"Count", count}}});
    c["_startSpeed"] = Json::array({speedMin, speedMax});
    c["_startSize"] = Json::array({0.045, 0.08});
    c["_coneAngle"] = cone;
    c["_gravity"] = 0.22;
    c["_drag"] = 1.6;
    return c;
}

int AddWinConfetti(ShellBuilder& b, int gameView) {
    const int controller = b.NextId();
    const std::size_t o = b.Object(b.NextId(), "Win Confetti", gameView);
    const int self = b.At(o)["id"].get<int>();
    // Where on the screen each part comes from (fractions from the lower left), 7 units in front
    // of the eye.
    struct Part {
        const char* Name;
        float U, V, Tilt;
        int Count;
        float SpeedMin, SpeedMax, Cone;
    } parts[] = {{"Shower", 0.5f, 0.94f, 0.0f, 120, 2.0f, 4.5f, 85.0f},
                 {"Cannon Left", 0.03f, -0.02f, -8.0f, 60, 9.0f, 12.0f, 10.0f},
                 {"Cannon Right", 0.97f, -0.02f, 8.0f, 60, 9.0f, 12.0f, 10.0f},
                 {"Cannon Middle", 0.5f, -0.05f, 0.0f, 60, 5.0f, 8.0f, 40.0f}};
    const char* fields[] = {"_common", "_firstExplose", "_secondExplose", "_thirdExplose"};
    Json component{{"type", "ConfettiComplexController"}, {"id", controller}};
    for (std::size_t i = 0; i < 4; ++i) {
        const Part& p = parts[i];
        const int effect = b.NextId();
        const std::size_t e = b.Object(b.NextId(), p.Name, self);
        b.At(e)["transform"] = Json{{"rotation", Json::array({0, 0, p.Tilt})}};
        b.Add(e, Json{{"type", "ViewportAnchor"}, {"_viewport", Json::array({p.U, p.V})}, {"_depth", 7.0}});
        b.Add(e, CloseConfetti(effect, p.Count, p.SpeedMin, p.SpeedMax, p.Cone));
        component[fields[i]] = effect;
    }
    component["_activateOnEnable"] = false;
    b.Add(o, std::move(component));
    return controller;
}

}  // namespace

void AddLevelShell(Json& levelTemplate, const PlayArea& playArea) {
    Json& objects = levelTemplate["objects"];
    if (objects.empty()) {
        throw std::runtime_error("the level template has no root");
    }
    const int rollsController = FindComponent(objects, "ToiletRollsController");
    ShellBuilder b(objects);
    const int root = objects[0]["id"].get<int>();

    const int gameController = b.NextId();
    const int inputHandler = b.NextId();
    const int windowsController = b.NextId();

    // The confetti: two bursts from the front corners of the table.
    const std::size_t confetti = b.Object(b.NextId(), "Confetti", root);
    const int confettiId = b.At(confetti)["id"].get<int>();
    std::vector<int> effects;
    for (int side : {-1, 1}) {
        const int effect = b.NextId();
        const std::size_t o = b.Object(b.NextId(), side < 0 ? "Confetti Left" : "Confetti Right", confettiId);
        b.At(o)["transform"] = Json{{"position", Json::array({side * 3.6, 0.3, -4.5})},
                                    {"rotation", Json::array({-10, 0, side * 28})}};
        b.Add(o, Confetti(effect));
        effects.push_back(effect);
    }

    const Cameras cameras = AddCameras(b, root, RollsBox(objects, rollsController), playArea);
    const int winConfetti = AddWinConfetti(b, cameras.GameView);

    // The canvas and its three windows, in the order they draw.
    const std::size_t canvasObject = b.Object(b.NextId(), "Canvas", root);
    const int canvas = b.At(canvasObject)["id"].get<int>();
    const int gameplayWindow = b.NextId();
    const int winWindow = b.NextId();
    const int loseWindow = b.NextId();
    b.Add(canvasObject,
          Json{{"type", "Canvas"}, {"_referenceResolution", {1080, 1920}}, {"_matchWidthOrHeight", 0.5}});
    b.Add(canvasObject, Json{{"type", "WindowsController"},
                             {"id", windowsController},
                             {"_baseWindows", Json::array({gameplayWindow, winWindow, loseWindow})}});

    // Gameplay: the level label at the top, the reload button at the top right. Full screen but
    // see-through; it opens with a quick fade.
    {
        const std::size_t o = b.Object(b.NextId(), "Gameplay Window", canvas);
        const int self = b.At(o)["id"].get<int>();
        const int group = b.NextId();
        const int fade = b.NextId();
        const int reload = b.NextId();
        const int label = b.NextId();
        b.Add(o, Stretch());
        b.Add(o, SafeArea());
        b.Add(o, Json{{"type", "CanvasGroup"}, {"id", group}, {"_alpha", 0.0}});
        b.Add(o, Json{{"type", "WindowGameplay"},
                      {"id", gameplayWindow},
                      {"_windowType", "Gameplay"},
                      {"_animationWindow", Json{{"_animationWindows", Json::array({fade})}}},
                      {"_buttonReload", reload},
                      {"_textCurrentLevel", label}});
        b.Add(o, Fade(fade, group, 0.35f, 0.0f));
        const std::size_t pill = b.Object(b.NextId(), "Level Pill", self);
        const int pillId = b.At(pill)["id"].get<int>();
        b.Add(pill, Rect({0.5, 1}, {0.5, 1}, {0.5, 1}, {420, 120}, {0, -70}));
        b.Add(pill, Image(PanelColor, 60));
        const std::size_t text = b.Object(b.NextId(), "Level Label", pillId);
        b.Add(text, Stretch());
        Json t = Label("Level 1", 64, InkColor);
        t["id"] = label;
        b.Add(text, std::move(t));
        CoinPill(b, self);
        ReloadButton(b, self, "Reload Button", Rect({1, 1}, {1, 1}, {0.5, 0.5}, {150, 150}, {-115, -130}),
                     reload);
        MuteButton(b, self, Rect({0, 1}, {0, 1}, {0.5, 0.5}, {150, 150}, {115, -130}));

        // Shown only while this run cannot save: a quiet line at the foot of the screen.
        const std::size_t notice = b.Object(b.NextId(), "Save Notice", self);
        const int noticeId = b.At(notice)["id"].get<int>();
        const int noticeLabel = b.NextId();
        b.Add(notice, Rect({0.5, 0}, {0.5, 0}, {0.5, 0}, {900, 80}, {0, 40}));
        b.Add(notice, Json{{"type", "SaveNotice"}, {"_label", noticeLabel}});
        const std::size_t noticePill = b.Object(noticeLabel, "Save Notice Label", noticeId);
        b.At(noticePill)["active"] = false;
        b.Add(noticePill, Stretch());
        b.Add(noticePill, Image(PanelColor, 40));
        const std::size_t noticeText = b.Object(b.NextId(), "Save Notice Text", noticeLabel);
        b.Add(noticeText, Stretch());
        b.Add(noticeText, Label("Progress is not being saved", 38, InkColor));
    }

    // Win: the table dimmed behind a panel that pops open, with a title, the level's coins big in
    // the middle, the total under them and "Next" at the bottom. Closed, panel and backdrop are
    // invisible and of no size, so they never take a touch.
    {
        const std::size_t backdrop = b.Object(b.NextId(), "Win Backdrop", canvas);
        const int backdropId = b.At(backdrop)["id"].get<int>();
        const int backdropGroup = b.NextId();
        const int backdropFade = b.NextId();
        const int backdropScale = b.NextId();
        b.At(backdrop)["transform"] = Json{{"scale", Json::array({0, 0, 0})}};
        b.Add(backdrop, Stretch());
        b.Add(backdrop, Json{{"type", "CanvasGroup"}, {"id", backdropGroup}, {"_alpha", 0.0}});
        b.Add(backdrop, Image(BackdropColor, 0));

        // The window fills the safe area and pops open around its middle; the panel inside it
        // keeps its size and takes touches only where it is.
        const std::size_t o = b.Object(b.NextId(), "Win Window", canvas);
        const int window = b.At(o)["id"].get<int>();
        b.At(o)["transform"] = Json{{"scale", Json::array({0, 0, 0})}};
        const int group = b.NextId();
        const int fade = b.NextId();
        const int scale = b.NextId();
        const int next = b.NextId();
        const int levelCoinsText = b.NextId();
        const int totalText = b.NextId();
        const int levelCoins = b.NextId();
        const int total = b.NextId();
        b.Add(o, Stretch());
        b.Add(o, SafeArea());
        b.Add(o, Json{{"type", "WindowWin"},
                      {"id", winWindow},
                      {"_windowType", "Win"},
                      {"_animationWindow",
                       Json{{"_animationWindows", Json::array({backdropScale, backdropFade, fade, scale})}}},
                      {"_prefabCoinSpawn", CoinIconAddress},
                      {"_buttonNext", next},
                      {"_transformCoinOnLevel", levelCoins},
                      {"_transformCoin", total},
                      {"_textCountCoinOnLevel", levelCoinsText},
                      {"_textCountCoin", totalText},
                      {"_durationSizeSpawn", 0.25},
                      {"_durationFly", 0.55},
                      {"_soundCoinTick", LevelSounds::CoinTick}});
        // The backdrop is at full size at once and fades in a little slower than the panel.
        b.Add(o, Scale(backdropScale, backdropId, 0.01f, 0.0f));
        b.Add(o, Fade(backdropFade, backdropGroup, 0.4f, 0.0f));
        b.Add(o, Fade(fade, group, 0.25f, 0.0f));
        b.Add(o, Scale(scale, window, 0.4f, 0.0f));
        const std::size_t panel = b.Object(b.NextId(), "Panel", window);
        const int self = b.At(panel)["id"].get<int>();
        b.Add(panel, Centered(860, 1000, 0, 40));
        b.Add(panel, Json{{"type", "CanvasGroup"}, {"id", group}, {"_alpha", 0.0}});
        b.Add(panel, Image(PanelColor, 70));

        // The total: a coin and its count, under the level's coins.
        b.Object(total, "Total Coins", self);
        b.Add(objects.size() - 1, Centered(420, 130, 0, -150));
        b.Add(objects.size() - 1, Image("#F3E6CF", 65));
        {
            CoinIcon(b, total, Rect({0, 0.5}, {0, 0.5}, {0, 0.5}, {96, 96}, {20, 0}), 96);
            const std::size_t count = b.Object(b.NextId(), "Count", total);
            b.Add(count, Rect({0, 0}, {1, 1}, {0.5, 0.5}, {-120, 0}, {50, 0}));
            Json t = Label("0", 68, InkColor);
            t["id"] = totalText;
            b.Add(count, std::move(t));
        }

        // The level's coins, big in the middle: the coins fly from here to the total.
        b.Object(levelCoins, "Level Coins", self);
        b.Add(objects.size() - 1, Centered(360, 200, 0, 90));
        {
            CoinIcon(b, levelCoins, Rect({0, 0.5}, {0, 0.5}, {0, 0.5}, {150, 150}, {0, 0}), 150);
            const std::size_t count = b.Object(b.NextId(), "Count", levelCoins);
            b.Add(count, Rect({0, 0}, {1, 1}, {0.5, 0.5}, {-170, 0}, {85, 0}));
            Json t = Label("0", 120, InkColor);
            t["id"] = levelCoinsText;
            b.Add(count, std::move(t));
        }

        const std::size_t button = b.Object(b.NextId(), "Next Button", self);
        const int buttonObject = b.At(button)["id"].get<int>();
        b.Add(button, Rect({0.5, 0}, {0.5, 0}, {0.5, 0}, {500, 160}, {0, 80}));
        b.Add(button, Image(NextColor, 80));
        b.Add(button, ButtonOf(next));
        b.Add(button, ClickSound());
        const std::size_t text = b.Object(b.NextId(), "Label", buttonObject);
        b.Add(text, Stretch());
        b.Add(text, Label("Next", 76, "#FFFFFF"));

        // After the parts the window's code finds by their place among its children.
        const std::size_t title = b.Object(b.NextId(), "Title", self);
        b.Add(title, Rect({0.5, 1}, {0.5, 1}, {0.5, 1}, {760, 140}, {0, -70}));
        b.Add(title, Label("Level complete!", 78, TitleColor));
    }

    // Lose: nothing opens it, but it is there and wired like the others; closed like the win.
    {
        const std::size_t o = b.Object(b.NextId(), "Lose Window", canvas);
        const int window = b.At(o)["id"].get<int>();
        b.At(o)["transform"] = Json{{"scale", Json::array({0, 0, 0})}};
        const int group = b.NextId();
        const int fade = b.NextId();
        const int scale = b.NextId();
        const int retry = b.NextId();
        b.Add(o, Stretch());
        b.Add(o, SafeArea());
        b.Add(o, Json{{"type", "WindowLose"},
                      {"id", loseWindow},
                      {"_windowType", "Lose"},
                      {"_animationWindow", Json{{"_animationWindows", Json::array({fade, scale})}}},
                      {"_buttonRetry", retry}});
        b.Add(o, Fade(fade, group, 0.25f, 0.0f));
        b.Add(o, Scale(scale, window, 0.4f, 0.0f));
        const std::size_t panel = b.Object(b.NextId(), "Panel", window);
        const int self = b.At(panel)["id"].get<int>();
        b.Add(panel, Centered(700, 560, 0, 40));
        b.Add(panel, Json{{"type", "CanvasGroup"}, {"id", group}, {"_alpha", 0.0}});
        b.Add(panel, Image(PanelColor, 70));
        ReloadButton(b, self, "Retry Button", Centered(180, 180, 0, 0), retry);
    }

    // The root: the level's controller and its touch input.
    Json& rootComponents = objects[0]["components"];
    rootComponents.push_back(Json{{"type", "GameController"},
                                  {"id", gameController},
                                  {"_toiletRollsController", rollsController},
                                  {"_inputHandler", inputHandler},
                                  {"_canvas", canvas},
                                  {"_particleConfetti", effects},
                                  {"_confettiWinWindow", winConfetti},
                                  {"_windowsController", windowsController},
                                  {"_soundWin", LevelSounds::Win}});
    rootComponents.push_back(Json{{"type", "InputHandler"}, {"id", inputHandler}});
}

}  // namespace Tools::LevelGen
