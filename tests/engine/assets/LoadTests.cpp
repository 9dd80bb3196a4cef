// Loading by address, by asset id and by label; when loads finish; how they fail; release.

#include "AssetTestSupport.h"

#include "engine/core/Task.h"

#include <gtest/gtest.h>

namespace {

using namespace AssetTests;
using Engine::AssetHandle;
using Engine::AssetStatus;

// The two records set different fields, so a test can tell which one it got: 2.5 and "Roll" come
// from this one, 0.5 and the levels 1 and 2 from the next.
const char* const FastRecord =
    R"({"record": "SpeedRecord", "fields": {"AnimatorSpeed": 2.5, "NameAnimRolling": "Roll"}})";
const char* const SlowRecord =
    R"({"record": "SpeedRecord", "fields": {"AnimatorSpeed": 0.5, "LevelsWithTutorial": [1, 2]}})";
// A single root without id or components is enough here: the tests need a valid asset whose type
// is not SpeedRecord.
const char* const EmptyTemplate = R"({"objects": [{"name": "Root"}]})";

// Awaits a load and writes down what happened, in order.
template <class R>
Engine::Task<void> AwaitLoad(Engine::LoadHandle<R> handle, std::vector<std::string>& journal,
                             std::string& error) {
    // The coroutine keeps its own copy of the handle but only references to journal and error, so
    // both must outlive the task. Callers therefore declare them before it. An exception other
    // than AssetLoadError is not caught here and leaves the coroutine body.
    try {
        co_await handle;
        journal.push_back("resumed");
    } catch (const Engine::AssetLoadError& e) {
        error = e.what();
        journal.push_back("raised");
    }
}

class LoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The components and records must be known to the world before a test reads any content.
        RegisterTestTypes(tw.World());
        // Both records carry the label "Data", so a load by that label finds two assets. The
        // failure test expects no file at Levels/Missing.json, and Broken.json stops in the middle
        // of its array so that parsing fails.
        content.Asset("Toilet roll Animation settings", "Record", "Data/Fast.json", FastRecord, R"(["Data"])")
            .Asset("Slow", "Record", "Data/Slow.json", SlowRecord, R"(["Data", "Other"])")
            .Asset("Levels/Level 1.prefab", "Template", "Levels/Level 1.prefab.json", EmptyTemplate)
            .Asset("Levels/Level 2.prefab", "Template", "Levels/Missing.json", "")
            .Asset("Broken", "Template", "Broken.json", R"({"objects": [)")
            .WriteCatalog();
    }
    Engine::AssetSystem& Assets() {
        // The system is created on first use, not in SetUp, so that a test can still delete or
        // rewrite the catalog beforehand. The world owns the module and _assets only points to it.
        // The name registered here must match the "record" key in the JSON.
        if (_assets == nullptr) {
            _assets = &tw->AddModule(std::make_unique<Engine::AssetSystem>(tw.World(), tw.TempDir()));
            _assets->RegisterRecord<SpeedRecord>("SpeedRecord");
        }
        return *_assets;
    }

    // Members are initialised in declaration order, and content takes its folder from tw, so tw
    // has to stay first.
    Testing::TestWorld tw;
    ContentBuilder content{tw.TempDir()};

private:
    // Null until the first call of Assets(), which tests use instead of this field.
    Engine::AssetSystem* _assets = nullptr;
};

TEST_F(LoadTest, LoadsByAddressByIdAndByLabelWhileInitialisationIsStillRunning) {
    Engine::AssetSystem& assets = Assets();
    auto init = assets.Initialize();
    // No frame has been stepped yet, so these three loads are asked for before the catalog is
    // there and have to wait for it.
    auto byAddress = assets.Load<SpeedRecord>("Toilet roll Animation settings");
    auto byId = assets.Load<SpeedRecord>(Engine::AssetReference{"id-2"});
    auto byLabel = assets.LoadByLabel<SpeedRecord>("Data");
    EXPECT_EQ(init.Status(), AssetStatus::Loading);

    ASSERT_TRUE(StepUntil(tw, [&] { return byAddress.IsDone() && byId.IsDone() && byLabel.IsDone(); }));
    EXPECT_TRUE(init.Succeeded());
    ASSERT_TRUE(byAddress.Succeeded()) << byAddress.Error();
    EXPECT_FLOAT_EQ(byAddress.Result()->AnimatorSpeed, 2.5f);
    EXPECT_EQ(byAddress.Result()->NameAnimRolling, "Roll");
    ASSERT_TRUE(byId.Succeeded()) << byId.Error();
    // Only SlowRecord lists the levels 1 and 2, which shows that "id-2" led to the second asset
    // added in SetUp.
    EXPECT_EQ(byId.Result()->LevelsWithTutorial, (std::vector<std::int32_t>{1, 2}));
    ASSERT_TRUE(byLabel.Succeeded()) << byLabel.Error();
    ASSERT_EQ(byLabel.Result().size(), 2u);
    // Catalog order, and the very objects the single loads got: one cache behind all three.
    EXPECT_EQ(byLabel.Result()[0], byAddress.Result());
    EXPECT_EQ(byLabel.Result()[1], byId.Result());
    // An untyped load still says what it got.
    auto untyped = assets.Load<void>("Levels/Level 1.prefab");
    ASSERT_TRUE(StepUntil(tw, [&] { return untyped.IsDone(); }));
    // The handle has no static type to go by, so the type is asked for at run time.
    EXPECT_EQ(untyped.ResultType(), typeid(Engine::Template));
    EXPECT_EQ(byAddress.ResultType(), typeid(SpeedRecord));
    ASSERT_NE(assets.GetCatalog(), nullptr);
    // One entry for each asset added in SetUp; adding another there changes this number.
    EXPECT_EQ(assets.GetCatalog()->Entries().size(), 5u);
}

TEST_F(LoadTest, CompletesInTheMainThreadPhaseOfALaterFrameCallbacksBeforeAwaitingTasks) {
    Engine::AssetSystem& assets = Assets();
    // This handle stays alive to the end of the test and so keeps the asset in memory. If it were
    // released, the second load would read the file again and the case under test would be gone.
    auto first = assets.Load<SpeedRecord>("Slow");
    ASSERT_TRUE(StepUntil(tw, [&] { return first.IsDone(); }));

    // Even an asset already in memory is not handed over inside the call that asks for it.
    std::vector<std::string> journal;
    std::string error;
    auto again = assets.Load<SpeedRecord>("Slow");
    again.OnCompleted([&](const AssetHandle<SpeedRecord>& done) {
        // Checked inside the callback, because the phase is only meaningful while the callback
        // runs.
        EXPECT_EQ(tw->CurrentPhase(), Engine::FramePhase::MainThread);
        EXPECT_TRUE(done.Succeeded());
        journal.push_back("callback");
    });
    Engine::Task<void> waiting = AwaitLoad(again, journal, error);
    // There is no step between the load and these checks, so a completion seen here would have
    // happened inside Load, OnCompleted or the co_await.
    EXPECT_FALSE(again.IsDone());
    EXPECT_TRUE(journal.empty());

    ASSERT_TRUE(StepUntil(tw, [&] { return again.IsDone(); }));
    // One entry of each kind also shows that neither the callback nor the task ran twice.
    EXPECT_EQ(journal, (std::vector<std::string>{"callback", "resumed"}));
    EXPECT_EQ(again.Result(), first.Result());

    // A callback added to a finished load runs at once.
    bool late = false;
    again.OnCompleted([&](const AssetHandle<SpeedRecord>&) { late = true; });
    // Again without a step in between: the callback must have run inside OnCompleted itself.
    EXPECT_TRUE(late);
}

// Asks for a load in its first Update and gives the worker ample time before the frame goes on.
class EagerLoader final : public Engine::Component {
public:
    // Has to be set before the first Update, which uses it without a check; the test does so right
    // after adding the component.
    Engine::AssetSystem* Assets = nullptr;
    AssetHandle<SpeedRecord> Handle;
    std::uint64_t StartFrame = 0;
    // Zero stands for "not finished yet", and the test steps until it changes.
    std::uint64_t DoneFrame = 0;
    void Update() override {
        // Update runs again in later frames. Without this guard each one would start a new load
        // and overwrite StartFrame.
        if (Handle.IsValid()) {
            return;
        }
        StartFrame = GetWorld().GetTime().FrameCount();
        Handle = Assets->Load<SpeedRecord>("Slow");
        // The callback captures this, so the component must still exist when the load finishes.
        Handle.OnCompleted(
            [this](const AssetHandle<SpeedRecord>&) { DoneFrame = GetWorld().GetTime().FrameCount(); });
        // Holds up the main thread while the worker answers. The result is then most likely ready
        // before the frame ends, and a system that handed it over in the same frame would be
        // caught.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
};

TEST_F(LoadTest, ALoadAskedForDuringAFrameFinishesInALaterFrame) {
    Engine::AssetSystem& assets = Assets();
    auto warm = assets.Load<SpeedRecord>("Slow");  // in memory, so the worker answers at once
    ASSERT_TRUE(StepUntil(tw, [&] { return warm.IsDone(); }));
    auto& loader = tw->CreateObject("Loader").AddComponent<EagerLoader>();
    loader.Assets = &assets;
    ASSERT_TRUE(StepUntil(tw, [&] { return loader.DoneFrame != 0; }));
    // Strictly greater: a load asked for in frame 7 may finish in frame 8 or later, but not in 7.
    EXPECT_GT(loader.DoneFrame, loader.StartFrame);
    EXPECT_TRUE(loader.Handle.Succeeded());
}

TEST_F(LoadTest, AFailedLoadRunsItsCallbacksAndRaisesNamingTheAddressAndTheCause) {
    struct Case {
        std::string Address;
        std::string Cause;
    };
    // Each case fails at a later stage than the one before: not in the catalog, listed but without
    // a file, a file that does not parse, and an asset that loads but has another type than the
    // one asked for.
    const std::vector<Case> cases = {
        {"Levels/Level 9.prefab", "no asset with this address in the catalog"},
        {"Levels/Level 2.prefab", "Levels/Missing.json: the file does not exist"},
        {"Broken", "Broken.json: malformed JSON: "},
        {"Levels/Level 1.prefab",
         "'Levels/Level 1.prefab' is a Engine::Template, not a AssetTests::SpeedRecord"},
    };
    Engine::AssetSystem& assets = Assets();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Address);
        std::vector<std::string> journal;
        std::string error;
        auto handle = assets.Load<SpeedRecord>(c.Address);
        handle.OnCompleted([&](const AssetHandle<SpeedRecord>&) { journal.push_back("callback"); });
        // Declared after journal and error, so at the end of each round the task is destroyed
        // before the strings it refers to.
        Engine::Task<void> waiting = AwaitLoad(handle, journal, error);
        ASSERT_TRUE(StepUntil(tw, [&] { return handle.IsDone(); }));

        EXPECT_EQ(handle.Status(), AssetStatus::Failed);
        EXPECT_EQ(handle.Result(), nullptr);
        EXPECT_EQ(journal, (std::vector<std::string>{"callback", "raised"}));
        // Searching backwards from position 0 can match only at the start, so this is a "starts
        // with" test. The text may go on after the cause, as for "Broken", where the expected part
        // ends in a colon and the parser's own message follows.
        EXPECT_EQ(error.rfind("cannot load '" + c.Address + "': " + c.Cause, 0), 0u) << error;
        // The raised exception and the handle must give the same text.
        EXPECT_EQ(handle.Error(), error);
    }
}

TEST_F(LoadTest, WithoutACatalogEveryLoadFailsAndSaysWhy) {
    // Must come before Assets(), so that the system starts without a catalog.
    std::filesystem::remove(tw.TempDir() / "catalog.json");
    Engine::AssetSystem& assets = Assets();
    auto load = assets.Load<SpeedRecord>("Slow");  // starts the initialisation itself
    auto init = assets.Initialize();
    ASSERT_TRUE(StepUntil(tw, [&] { return load.IsDone(); }));
    EXPECT_TRUE(init.Failed());
    EXPECT_NE(init.Cause().find("catalog.json: the file cannot be read"), std::string::npos) << init.Cause();
    EXPECT_TRUE(load.Failed());
    // The load passes on the cause of the failed initialisation behind a sentence of its own, so
    // both Cause() texts mention catalog.json.
    EXPECT_EQ(load.Cause().rfind("the asset catalog could not be read: catalog.json", 0), 0u) << load.Cause();
    EXPECT_EQ(assets.GetCatalog(), nullptr);
}

TEST_F(LoadTest, ReleasingTheLastHandleFreesTheAssetAndALaterLoadReadsItAgain) {
    Engine::AssetSystem& assets = Assets();
    auto first = assets.Load<SpeedRecord>("Slow");
    ASSERT_TRUE(StepUntil(tw, [&] { return first.IsDone(); }));
    // A weak pointer watches the record without keeping it alive; a shared one would make the
    // expired() check below fail.
    std::weak_ptr<const SpeedRecord> watched = first.Result();
    auto copy = first;
    // Releasing through one handle ends the load for its copies too: copy is not released itself,
    // yet has no result afterwards.
    first.Release();
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(copy.Result(), nullptr);  // copies share one load
    EXPECT_TRUE(watched.expired());
    EXPECT_FALSE(assets.IsCached("Slow"));

    auto second = assets.Load<SpeedRecord>("Slow");
    ASSERT_TRUE(StepUntil(tw, [&] { return second.IsDone(); }));
    EXPECT_TRUE(second.Succeeded());
    EXPECT_TRUE(assets.IsCached("Slow"));

    // Released before it finished: it ends as failed, its callbacks still told.
    auto dropped = assets.Load<SpeedRecord>("Slow");
    // Release leaves the handle it is called on invalid, so a copy is needed to follow how the
    // load ends.
    auto observer = dropped;
    bool told = false;
    observer.OnCompleted([&](const AssetHandle<SpeedRecord>& done) { told = done.Failed(); });
    dropped.Release();
    ASSERT_TRUE(StepUntil(tw, [&] { return observer.IsDone(); }));
    EXPECT_TRUE(told);
    EXPECT_EQ(observer.Cause(), "the load was released before it finished");
    // Three calls of Load: first, second and dropped. The copies made in between do not count,
    // while the load released early does.
    EXPECT_EQ(assets.LoadCount(), 3u);
}

TEST_F(LoadTest, ARecordResolvesItsAssetReferencesBeforeItCompletes) {
    // Done before the first call of Assets(), so the system reads the catalog that includes the
    // new entry. The prefab it refers to was added in SetUp.
    content
        .Asset("Linked", "Record", "Data/Linked.json",
               R"({"record": "SpeedRecord", "fields": {"Prefab": "Levels/Level 1.prefab"}})")
        .WriteCatalog();
    Engine::AssetSystem& assets = Assets();
    auto record = assets.Load<SpeedRecord>("Linked");
    // Only the record is waited for. That its prefab can be used straight afterwards is the point
    // of the test.
    ASSERT_TRUE(StepUntil(tw, [&] { return record.IsDone(); }));
    ASSERT_TRUE(record.Succeeded()) << record.Error();
    const auto& prefab = record.Result()->Prefab;
    EXPECT_EQ(prefab.Address, "Levels/Level 1.prefab");
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab->Root().Name(), "Root");
    EXPECT_TRUE(assets.IsCached("Levels/Level 1.prefab"));  // held by the record
}

// Another module's asset type, read through the loader interface with the shared field rules.
struct Palette {
    Engine::Color Main;
    std::vector<float> Stops;
    // Lists the names the reader accepts. A JSON key that is not listed here is reported as an
    // unknown field.
    void VisitFields(Engine::FieldVisitor& v) {
        v.Field("Main", Main);
        v.Field("Stops", Stops);
    }
};

class PaletteLoader final : public Engine::IAssetLoader {
public:
    Engine::LoadedAsset Load(Engine::IAssetLoadContext& context) override {
        auto palette = std::make_shared<Palette>();
        // Fills the palette through its VisitFields. The loader checks nothing itself, so the
        // errors for bad content come from this call.
        context.ReadValue(context.Json(), "", *palette);
        // Wraps the object together with its type, which has to match the one named in
        // Load<Palette>.
        return Engine::LoadedAsset::Of<Palette>(palette);
    }
};

TEST_F(LoadTest, ALoaderRegisteredByAnotherModuleReadsItsOwnTypeWithTheSameErrors) {
    // "Cold" misspells "Stops" as "Stop" on purpose, to provoke the unknown field error.
    content.Asset("Warm", "Palette", "Warm.palette", R"({"Main": "#FF8000", "Stops": [0, 0.5]})")
        .Asset("Cold", "Palette", "Cold.palette", R"({"Main": [0, 0, 1], "Stop": [1]})")
        .WriteCatalog();
    Engine::AssetSystem& assets = Assets();
    // The name is the type that the two catalog entries carry, and it is registered before either
    // is loaded.
    assets.RegisterLoader("Palette", std::make_shared<PaletteLoader>());
    auto warm = assets.Load<Palette>("Warm");
    auto cold = assets.Load<Palette>("Cold");
    ASSERT_TRUE(StepUntil(tw, [&] { return warm.IsDone() && cold.IsDone(); }));
    ASSERT_TRUE(warm.Succeeded()) << warm.Error();
    // The green part of "#FF8000" is hex 80, which is 128, so the channel becomes 128/255, about
    // 0.502.
    EXPECT_FLOAT_EQ(warm.Result()->Main.G, 128.0f / 255.0f);
    EXPECT_EQ(warm.Result()->Stops, (std::vector<float>{0.0f, 0.5f}));
    // The cause names the file first and then the place inside its JSON.
    EXPECT_EQ(cold.Cause(), "Cold.palette: /Stop: unknown field");
}

}  // namespace
