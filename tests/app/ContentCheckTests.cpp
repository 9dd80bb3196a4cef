// unroll --check-content on copies of the real content with one fault each: every one is reported
// with its file and JSON path and makes the check fail, and none of them crashes it.

#include "app/ContentCheck.h"
#include "app/GameSetup.h"
#include "app/LevelCheck.h"
#include "engine/ui/Font.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

namespace {

using Json = nlohmann::json;

// Pairs a way of damaging the content with the report text that damage must produce. For each
// entry the fixture copies the shipped content, Break edits the copy, and the checks run over it
// into one text stream that is then searched for Line. Most entries build Break with Edit, which
// reads a JSON file, changes it and writes it back, so a new case usually needs only another Fault
// in the list at the end.
struct Fault {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores, as GoogleTest demands.
    const char* Kind;
    std::function<void(const std::filesystem::path& content)> Break;
    std::string Line;  // a line the report must hold
};

// A file that is missing or is not JSON makes parse throw, so a wrong path in a Fault fails its
// test instead of editing nothing.
Json Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

void Write(const std::filesystem::path& file, const Json& json) {
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // check opens it. Object keys come out sorted, but arrays keep their order, so index paths
    // such as /objects/4 still hold.
    std::ofstream(file, std::ios::trunc) << json.dump(1);
}

// Edits one JSON file of the content in place.
std::function<void(const std::filesystem::path&)> Edit(std::string file, std::function<void(Json&)> change) {
    // Nothing is touched yet: the returned function owns the file name and the change, and does
    // its work when the test passes it the root of its copy.
    return [file = std::move(file), change = std::move(change)](const std::filesystem::path& content) {
        Json json = Read(content / file);
        change(json);
        Write(content / file, json);
    };
}

// The curtain's first label, the one that names a bold font.
Json& CurtainLabel(Json& curtain) {
    // These indices must agree with CurtainLabelAt. The non-const operator[] adds missing elements
    // instead of throwing, so a reordered prefab is not noticed here.
    return curtain["objects"][23]["components"][1];
}

// Ends just before the reason, so each font fault appends only its own message.
const std::string CurtainLabelAt =
    "Infrastructure/LoadingCurtain.prefab.json: /objects/23/components/1/_fontPath: ";

// The first stick figure of level 6 and its roll's collider component: (object index, component index).
Json& FigureOf(Json& level) {
    // Returns the object that owns the component, by reference into level, so changes made through
    // it reach the file that Edit writes.
    for (Json& o : level["objects"]) {
        for (Json& c : o["components"]) {
            if (c["type"] == "Stickman") {
                return o;
            }
        }
    }
    throw std::runtime_error("level 6 has no stick figure");
}

// Gives the first component of that type, again by reference; a missing one throws, so the test
// cannot go on with unbroken content.
Json& ComponentOf(Json& object, const char* type) {
    for (Json& c : object["components"]) {
        if (c["type"] == type) {
            return c;
        }
    }
    throw std::runtime_error(std::string("no ") + type);
}

class ContentCheck : public ::testing::TestWithParam<Fault> {
protected:
    Testing::TestWorld tw;

    std::filesystem::path Content() {
        const std::filesystem::path copy = tw.TempDir() / "content";
        // Without an overwrite option, copying onto files that already exist throws, so call this
        // once per test.
        std::filesystem::copy(Testing::ContentDir(), copy, std::filesystem::copy_options::recursive);
        return copy;
    }
};

TEST_P(ContentCheck, ReportsTheFaultAndFails) {
    const Fault& fault = GetParam();
    const std::filesystem::path content = Content();
    fault.Break(content);
    std::ostringstream out;
    // Both checks write to the same stream, so the text searched below holds the output of
    // whichever ran.
    int faults = App::RunContentCheck(content, App::GameSetup::RegisterTypes, out);
    if (faults == 0) {
        // Only what the game reads at start-up is left; the levels are never played with a fault
        // there, so this stays quick.
        faults = App::RunLevelCheck(content, out);
    }
    EXPECT_GT(faults, 0) << out.str();
    // A substring search, so Line may leave out the end of a message, as the TotalLevels entry
    // does with the reason.
    EXPECT_NE(out.str().find(fault.Line), std::string::npos) << out.str();
}

std::vector<unsigned char> FirstBytesOfDejaVu(std::size_t count) {
    std::ifstream in(Engine::Font::DefaultPath, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The min keeps resize from padding a shorter file with zeros.
    bytes.resize(std::min(count, bytes.size()));
    return bytes;
}

// Kind completes the name, for example Faults/ContentCheck.ReportsTheFaultAndFails/MissingFont,
// which can be used as a filter to run one case.
INSTANTIATE_TEST_SUITE_P(
    Faults, ContentCheck,
    ::testing::Values(
        Fault{"MissingRequiredReference",
              Edit("Levels/Level 1.prefab.json",
                   [](Json& j) { j["objects"][0]["components"][0].erase("_inputHandler"); }),
              "Levels/Level 1.prefab.json: /objects/0/components/0/_inputHandler: missing: this field is "
              "required"},
        Fault{
            "PositionBeyondAFloat",
            Edit("Levels/Level 1.prefab.json",
                 [](Json& j) { j["objects"][2]["transform"]["position"][1] = 1e39; }),
            "Levels/Level 1.prefab.json: /objects/2/transform/position: number out of range: 1e+39 is not a "
            "finite 32-bit float"},
        Fault{"MissingFont",
              Edit("Infrastructure/LoadingCurtain.prefab.json",
                   [](Json& j) { CurtainLabel(j)["_fontPath"] = "/no/such/Bold.ttf"; }),
              CurtainLabelAt + "font '/no/such/Bold.ttf' cannot be used: cannot open the font file"},
        Fault{"TruncatedFont",
              [](const std::filesystem::path& content) {
                  const std::vector<unsigned char> bytes = FirstBytesOfDejaVu(1000);
                  // Written to the root of the copy, so the label can name it by a relative path.
                  // The file exists and opens, which separates this case from MissingFont.
                  std::ofstream(content / "Cut.ttf", std::ios::binary)
                      .write(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<std::streamsize>(bytes.size()));
                  // Edit only builds the function; the trailing (content) runs it at once.
                  Edit("Infrastructure/LoadingCurtain.prefab.json",
                       [](Json& j) { CurtainLabel(j)["_fontPath"] = "Cut.ttf"; })(content);
              },
              CurtainLabelAt + "font 'Cut.ttf' cannot be used: not a font FreeType can read"},
        Fault{"MissingTexture",
              Edit("Levels/Level 1.prefab.json",
                   [](Json& j) {
                       // The indices 4 and 0 must match those in the expected path below.
                       j["objects"][4]["components"][0]["_material"]["_texture"] = "Textures/None.png";
                   }),
              "Levels/Level 1.prefab.json: /objects/4/components/0/_material/_texture: texture "
              "'Textures/None.png' "
              "cannot be loaded"},
        Fault{"TextureOutsideTheContent",
              Edit("Levels/Level 1.prefab.json",
                   [](Json& j) { j["objects"][4]["components"][0]["_material"]["_texture"] = "../x.png"; }),
              "texture '../x.png' cannot be loaded: '../x.png' must be a relative path inside the content "
              "directory"},
        Fault{"ContentPageIconThatIsNoTexture",
              Edit("Readme.json", [](Json& j) { j["fields"]["icon"] = "Textures/NoSuchIcon.png"; }),
              "Readme.json: /fields/icon: texture 'Textures/NoSuchIcon.png' cannot be loaded"},
        Fault{"CatalogWithoutDataLevels",
              Edit("catalog.json",
                   [](Json& j) {
                       auto& assets = j["assets"];
                       for (auto it = assets.begin(); it != assets.end(); ++it) {
                           if ((*it)["address"] == "DataLevels") {
                               assets.erase(it);
                               // The erase invalidates the iterator, so the loop must stop here.
                               break;
                           }
                       }
                   }),
              "catalog.json: no asset with address 'DataLevels': the game loads this StaticDataLevels record "
              "at "
              "start-up"},
        Fault{"RecordOfAnotherType",
              Edit("StaticData/DataLevels.json",
                   [](Json& j) {
                       // Replaces the whole document with a well-formed record, so that its type
                       // is at fault and not its syntax.
                       j = Json::parse(R"({"record": "StaticDataScenes", "fields": {"InitialScene": "Initial",
                                          "MainScene": "Main"}})");
                   }),
              "StaticData/DataLevels.json: the game reads 'DataLevels' as a StaticDataLevels record"},
        Fault{"SceneNamedByTheRecordsMissing",
              Edit("StaticData/Scenes.json", [](Json& j) { j["fields"]["MainScene"] = "Mian"; }),
              "StaticData/Scenes.json: /fields/MainScene: scene 'Mian' is not in the catalog"},
        Fault{"LevelDataTheDrawCannotUse",
              Edit("StaticData/DataLevels.json", [](Json& j) { j["fields"]["TotalLevels"] = 0; }),
              "StaticData/DataLevels.json: /fields/TotalLevels"},
        Fault{"StickFigureHandOutsideItsModel",
              Edit("Levels/Level 6.prefab.json",
                   [](Json& j) {
                       Json& figure = FigureOf(j);
                       // Points the hand at the figure's own object, which exists but is not below
                       // its model; hence the message names 'Stickman 1' twice.
                       ComponentOf(figure, "Stickman")["_boneGrab"] = figure["id"];
                   }),
              "Levels/Level 6.prefab: stick figure 'Stickman 1': its grabbing hand 'Stickman 1' is not under "
              "its model 'Model'"},
        Fault{"StickFigureGrabOfTheWrongLength",
              Edit("Characters/Stickman.controller.json",
                   [](Json& j) {
                       for (Json& clip : j["clips"]) {
                           if (clip["name"] == "Grab_Roll") {
                               // At the 30 frames per unit of length that the message implies, 1.0
                               // gives 30 frames where 39 are expected. Frame 17 still falls
                               // inside the clip, so it is the total that is wrong.
                               clip["length"] = 1.0;
                           }
                       }
                   }),
              "stick figure 'Stickman 1': 'Grab_Roll' plays 30 frames; the hand closes at frame 17 of 39"},
        Fault{"StickFigureThatNoRollReaches",
              Edit("Levels/Level 6.prefab.json",
                   [](Json& j) {
                       // Shifts the collider ten units along its second axis. The numbers
                       // themselves are valid, so the expected message is about how the level
                       // plays out and not about a field.
                       ComponentOf(FigureOf(j), "BoxCollider")["_center"] = Json::array({0, 10, 0});
                   }),
              "Levels/Level 6.prefab: stick figure 'Stickman 1' never carried a roll into its cabin"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.Kind); });

}  // namespace
