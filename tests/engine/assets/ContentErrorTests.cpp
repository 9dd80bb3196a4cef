// Every kind of content fault becomes a ContentError naming the file and the JSON path.

#include "AssetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace AssetTests;

// A level whose fifth object carries a Partner and a Roller; component is the Roller's JSON.
std::string Level(const std::string& component, const std::string& extraObject = "") {
    // Positions matter here: Roll is object 4 and the component under test is its component 1,
    // after the Partner, which gives the path /objects/4/components/1/ in the expected messages.
    // The extraObject text lands inside C, object 3, so it must start with a comma. The dangling
    // parent case thereby writes "parent" twice in C, and its expected message, naming id 7,
    // relies on the later value winning.
    return R"({"objects": [
      {"id": 1, "name": "Root"},
      {"id": 2, "name": "A", "parent": 1},
      {"name": "B", "parent": 1},
      {"name": "C", "parent": 2)" +
           extraObject + R"(},
      {"name": "Roll", "parent": 1, "components": [{"type": "Partner", "id": 5}, )" +
           component + "]}]}";
}

std::string Roller(const std::string& fields) {
    // The comma is already in place, so fields must hold at least one field: "Flag": 1 gives
    // {"type": "Roller", "Flag": 1}, while empty text would give malformed JSON.
    return R"({"type": "Roller", )" + fields + "}";
}

// A Keeper with every required field given, less those named in drop, plus extra.
std::string Keeper(const std::string& extra, const std::vector<std::string>& drop = {}) {
    // The values are JSON text, so strings bring their own quotes. Ids 1 and 2 are Root and A in
    // Level, and "Box" must be in the catalog of a test that uses this.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"Target", "1"}, {"Points", "[1, 2]"}, {"Label", "\"x\""}, {"Prefab", "\"Box\""}};
    std::string text = R"({"type": "Keeper")";
    for (const auto& [name, value] : fields) {
        // A case that gives a required field a bad value also names that field in drop. The good
        // value is then left out, and the key from extra stands alone in the object.
        if (std::find(drop.begin(), drop.end(), name) == drop.end()) {
            text += ", \"" + name + "\": " + value;
        }
    }
    return text + (extra.empty() ? "" : ", " + extra) + "}";
}

// One faulty level file and the start of the message it must produce; Kind only labels the case in
// test output.
struct Case {
    const char* Kind;
    std::string Text;  // the file of "Levels/Level 3.prefab"
    std::string Message;
};

TEST(ContentErrorTest, EachFaultNamesTheFileThePathAndWhatIsWrong) {
    // Ends in a slash so that a row adds just the field name and the fault, as in at + "Flag:
    // expected true or false".
    const std::string at = "Levels/Level 3.prefab: /objects/4/components/1/";
    // Some values are valid JSON yet don't fit the field: 3000000000 is above the 32-bit maximum
    // of 2147483647, and 1e39 is above the largest float, about 3.4e38. The Buddy case with id 6
    // makes the Roller point at itself, an existing component of the wrong type. The last row
    // holds two faults at once, a missing Target and an unknown Targte, and fixes which is
    // reported: the misspelling, which tells the writer more.
    const std::vector<Case> cases = {
        {"malformed JSON", R"({"objects": [)", "Levels/Level 3.prefab: malformed JSON: "},
        {"not a template", R"([1, 2])", "Levels/Level 3.prefab: expected an object with \"objects\""},
        {"unknown component type", Level(R"({"type": "Nope"})"), at + "type: unknown component type 'Nope'"},
        {"unknown field", Level(Roller(R"("Sped": 1)")), at + "Sped: unknown field"},
        {"unknown field in a value type", Level(Roller(R"("Settings": {"Sped": 1})")),
         at + "Settings/Sped: unknown field"},
        {"integer expected", Level(Roller(R"("_startFrame": 1.5)")), at + "_startFrame: expected an integer"},
        {"integer out of range", Level(Roller(R"("_startFrame": 3000000000)")),
         at + "_startFrame: integer out of the 32-bit range"},
        {"string expected", Level(Roller(R"("Label": 3)")), at + "Label: expected a string"},
        {"bool expected", Level(Roller(R"("Flag": 1)")), at + "Flag: expected true or false"},
        {"vector of the wrong size", Level(Roller(R"("Offset": [1, 2])")),
         at + "Offset: expected an array of 3 numbers"},
        {"colour", Level(Roller(R"("Tint": "red")")),
         at + "Tint: expected a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB(AA)\""},
        {"array element", Level(Roller(R"("Settings": {"Frames": [1, "x"]})")),
         at + "Settings/Frames/1: expected an integer"},
        {"enum name", Level(Roller(R"("State": "Flying")")),
         at + "State: unknown value 'Flying'; expected one of Idle, Rolling, Finished"},
        {"curve out of order", Level(Roller(R"("Ease": [{"time": 1}, {"time": 0}])")),
         at + "Ease/1/time: curve keys must be in order of time"},
        {"dangling reference", Level(Roller(R"("Target": 99)")),
         at + "Target: dangling reference: no object or component with id 99 in this file"},
        {"reference of the wrong type", Level(Roller(R"("Buddy": 1)")),
         at + "Buddy: object 1 ('Root') has no AssetTests::Partner"},
        {"component of the wrong type", Level(Roller(R"("id": 6, "Buddy": 6)")),
         at + "Buddy: id 6 is a AssetTests::Roller, not a AssetTests::Partner"},
        {"missing asset", Level(Roller(R"("Prefab": "Nowhere")")),
         at + "Prefab: no asset with address 'Nowhere' in the catalog"},
        {"asset of the wrong type", Level(Roller(R"("Prefab": "Data")")),
         at + "Prefab: asset 'Data' is a AssetTests::SpeedRecord, expected a Engine::Template"},
        {"asset that fails", Level(Roller(R"("Prefab": "Broken")")),
         at + "Prefab: asset 'Broken' cannot be loaded: Broken.json: /objects: expected an array of objects"},
        {"asset that refers back", Level(Roller(R"("Prefab": "Levels/Level 3.prefab")")),
         at + "Prefab: asset 'Levels/Level 3.prefab' refers back to itself"},
        {"unknown object field", Level(Roller("\"Flag\": true"), R"(, "colour": 1)"),
         "Levels/Level 3.prefab: /objects/3/colour: unknown field"},
        {"dangling parent", Level(Roller("\"Flag\": true"), R"(, "id": 4, "parent": 7)"),
         "Levels/Level 3.prefab: /objects/3/parent: dangling reference: no object with id 7 in this file"},
        {"parent cycle", R"({"objects": [{"id": 1, "parent": 2}, {"id": 2, "parent": 1}]})",
         "Levels/Level 3.prefab: /objects/0/parent: objects are their own ancestors"},
        {"id used twice", Level(Roller(R"("id": 2)")), at + "id: id 2 is already used by /objects/1"},
        {"two roots", R"({"objects": [{"name": "A"}, {"name": "B"}]})",
         "Levels/Level 3.prefab: /objects: a template has exactly one root object (one without \"parent\"); "
         "found 2"},
        {"float beyond 32 bits", Level(Roller(R"("Weight": 1e39)")),
         at + "Weight: number out of range: 1e+39 is not a finite 32-bit float"},
        {"position beyond 32 bits",
         Level(Roller("\"Flag\": true"), R"(, "transform": {"position": [0, -1e39, 0]})"),
         "Levels/Level 3.prefab: /objects/3/transform/position: number out of range"},
        {"curve time beyond 32 bits", Level(Roller(R"("Ease": [{"time": 1e39}])")),
         at + "Ease/0/time: number out of range"},
        {"required reference left out", Level(Keeper("", {"Target"})),
         at + "Target: missing: this field is required"},
        {"required reference null", Level(Keeper(R"("Target": null)", {"Target"})),
         at + "Target: null: this field is required"},
        {"required array empty", Level(Keeper(R"("Points": [])", {"Points"})),
         at + "Points: empty: this field is required"},
        {"null in a required array", Level(Keeper(R"("Points": [1, null])", {"Points"})),
         at + "Points/1: null: this field is required"},
        {"required string empty", Level(Keeper(R"("Label": "")", {"Label"})),
         at + "Label: empty: this field is required"},
        {"required asset null", Level(Keeper(R"("Prefab": null)", {"Prefab"})),
         at + "Prefab: no asset: this field is required"},
        {"a misspelt required field is unknown first", Level(Keeper(R"("Targte": 1)", {"Target"})),
         at + "Targte: unknown field"},
    };

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // All cases run through the same lines, so without this a failure wouldn't say which one
        // it came from. A failed ASSERT ends the whole test and skips the remaining cases; a
        // failed EXPECT lets them run.
        SCOPED_TRACE(c.Kind);
        Testing::TestWorld tw;
        RegisterTestTypes(tw.World());
        // The other three assets are there for Prefab fields to point at: Data has the wrong type,
        // Broken fails by itself, and Box is the good one that Keeper uses. Entries stay in the
        // builder until WriteCatalog, so that call has to come last.
        ContentBuilder(tw.TempDir())
            .Asset("Levels/Level 3.prefab", "Template", "Levels/Level 3.prefab", c.Text)
            .Asset("Data", "Record", "Data.json", R"({"record": "SpeedRecord"})")
            .Asset("Broken", "Template", "Broken.json", R"({"objects": 3})")
            .Asset("Box", "Template", "Box.json", R"({"objects": [{"name": "Box"}]})")
            .WriteCatalog();
        // Declared after the world it refers to, so it is destroyed first at the end of each
        // round.
        Engine::AssetSystem assets(tw.World(), tw.TempDir());
        // The wrong-type case expects Data to be reported as an AssetTests::SpeedRecord, so the
        // record name in Data.json must be tied to that type.
        assets.RegisterRecord<SpeedRecord>("SpeedRecord");
        auto handle = assets.Load<Engine::Template>("Levels/Level 3.prefab");
        // Loading finishes over several frames, so the handle is read only once it is done; a load
        // that never ends fails here when StepUntil gives up.
        ASSERT_TRUE(StepUntil(tw, [&] { return handle.IsDone(); }));
        ASSERT_TRUE(handle.Failed());
        // Compares only the beginning, since some rows stop early, such as malformed JSON, where
        // more detail may follow. A cause shorter than the expected text is taken whole and simply
        // doesn't match.
        EXPECT_EQ(handle.Cause().substr(0, c.Message.size()), c.Message);
    }
}

// The counterpart of the required-field rows above: the same Keeper with nothing dropped must
// load, even though its Settings are absent from the JSON.
TEST(ContentErrorTest, RequiredFieldsGivenLoadAndAnOptionalValueTypeMayBeLeftOut) {
    Testing::TestWorld tw;
    RegisterTestTypes(tw.World());
    // Box is listed because Keeper's default Prefab refers to it; the level could not load without
    // it.
    ContentBuilder(tw.TempDir())
        .Asset("Levels/Level 3.prefab", "Template", "Levels/Level 3.prefab", Level(Keeper("")))
        .Asset("Box", "Template", "Box.json", R"({"objects": [{"name": "Box"}]})")
        .WriteCatalog();
    Engine::AssetSystem assets(tw.World(), tw.TempDir());
    auto handle = assets.Load<Engine::Template>("Levels/Level 3.prefab");
    ASSERT_TRUE(StepUntil(tw, [&] { return handle.IsDone(); }));
    ASSERT_TRUE(handle.Succeeded()) << handle.Cause();
    // The Keeper sits on the child Roll, so the search goes below the root. The type is qualified
    // because the Keeper function in this file hides the class of that name.
    const auto* keeper = handle.Result()->Root().GetComponentInChildren<AssetTests::Keeper>();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->Label, "x");
    EXPECT_EQ(keeper->Points.size(), 2u);
}

TEST(ContentErrorTest, RecordAndCatalogFaultsNameTheirFileAndPath) {
    // Either file can carry the fault, and an empty string stands for a good default, so a row
    // spells out just the file it is about.
    struct FileCase {
        const char* Kind;
        std::string Catalog;  // replaces the catalog when given
        std::string Record;
        std::string Message;
    };
    // Serves as the single entry of the default catalog and, written twice, as the repeated
    // address.
    const std::string entry = R"({"address": "Speed", "file": "Speed.json", "type": "Record", "id": "a1"})";
    // Faults that spoil the catalog as a whole carry the prefix "the asset catalog could not be
    // read". An unknown asset type doesn't: it is reported without the prefix, at the entry's own
    // path.
    const std::vector<FileCase> cases = {
        {"unknown record type", "", R"({"record": "Nope"})",
         "Speed.json: /record: unknown record type 'Nope'"},
        {"record field of the wrong kind", "",
         R"({"record": "SpeedRecord", "fields": {"AnimatorSpeed": "fast"}})",
         "Speed.json: /fields/AnimatorSpeed: expected a number"},
        {"record array element", "",
         R"({"record": "SpeedRecord", "fields": {"LevelsWithTutorial": [1, true]}})",
         "Speed.json: /fields/LevelsWithTutorial/1: expected an integer"},
        {"unknown asset type",
         R"({"assets": [{"address": "Speed", "file": "Speed.json", "type": "Mesh", "id": "a1"}]})",
         R"({"record": "SpeedRecord"})", "catalog.json: /assets/0/type: unknown asset type 'Mesh'"},
        {"absolute path",
         R"({"assets": [{"address": "Speed", "file": "/etc/Speed.json", "type": "Record", "id": "a1"}]})", "",
         "the asset catalog could not be read: catalog.json: /assets/0/file: '/etc/Speed.json' must be a "
         "relative path"},
        {"path out of the content",
         R"({"assets": [{"address": "Speed", "file": "../Speed.json", "type": "Record", "id": "a1"}]})", "",
         "the asset catalog could not be read: catalog.json: /assets/0/file: '../Speed.json' must be a "
         "relative path"},
        {"address used twice", R"({"assets": [)" + entry + "," + entry + "]}", "",
         "the asset catalog could not be read: catalog.json: /assets/1/address: address 'Speed' is already "
         "used by /assets/0"},
        {"entry without a type", R"({"assets": [{"address": "Speed", "file": "Speed.json", "id": "a1"}]})",
         "", "the asset catalog could not be read: catalog.json: /assets/0: missing \"type\""},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        Testing::TestWorld tw;
        // Only File is used here. Asset and WriteCatalog would compose a catalog themselves, while
        // these rows need its exact text, faults included.
        ContentBuilder content(tw.TempDir());
        content.File("Speed.json", c.Record.empty() ? R"({"record": "SpeedRecord"})" : c.Record);
        content.File("catalog.json", c.Catalog.empty() ? R"({"assets": [)" + entry + "]}" : c.Catalog);
        Engine::AssetSystem assets(tw.World(), tw.TempDir());
        // With SpeedRecord known, the row that names "Nope" is the one that meets an unknown
        // record type.
        assets.RegisterRecord<SpeedRecord>("SpeedRecord");
        // Catalog faults are expected through this handle as well: with an unreadable catalog,
        // Load must still return a handle that ends as failed and carries the cause.
        auto handle = assets.Load<SpeedRecord>("Speed");
        ASSERT_TRUE(StepUntil(tw, [&] { return handle.IsDone(); }));
        ASSERT_TRUE(handle.Failed());
        EXPECT_EQ(handle.Cause().substr(0, c.Message.size()), c.Message);
    }
}

}  // namespace
