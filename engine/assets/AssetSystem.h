#pragma once
// AssetSystem: the world module that loads authored content by address, by asset reference or by
// label, opens scenes by name and copies templates into the world.
//
//   auto& assets = Engine::AssetSystem::AddTo(world);          // content from the application
//   assets.RegisterRecord<StaticDataScenes>("StaticDataScenes");
//   assets.Initialize();                                        // reads catalog.json, not awaited
//   auto scenes = co_await assets.Load<StaticDataScenes>("Scenes");
//   auto level = co_await assets.Load<Engine::Template>("Levels/Level 1.prefab");
//   Engine::SceneObject& root = assets.Instantiate(*level);
//
// Threads: files are read and parsed on one worker thread; everything a caller sees happens on
// the main thread. Every load finishes in a later frame's main-thread phase, never inside the call
// that started it: completion callbacks first, then awaiting tasks resume. Loads may start before
// Initialize has finished (or been called: the first load starts it); they run after it.
//
// Register loaders, record types and component types before the first load: the worker reads
// those registries without a lock.

#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/Catalog.h"
#include "engine/assets/IAssetLoader.h"
#include "engine/assets/SceneInstance.h"
#include "engine/assets/Template.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class World;

namespace Internal {
class Worker;
class LoadContext;
}  // namespace Internal

// A typed data record the game registers by name; a "Record" file names it (see docs/content-format.md).
struct RecordType {
    std::type_index Type = typeid(void);
    std::function<std::shared_ptr<void>()> Create;
    std::function<void(void* record, FieldVisitor& v)> Visit;
};

class AssetSystem {
public:
    AssetSystem(World& world, std::filesystem::path contentDir);
    ~AssetSystem();
    AssetSystem(const AssetSystem&) = delete;
    AssetSystem& operator=(const AssetSystem&) = delete;

    // Adds the module to world, reading from world.GetApplication().ContentPath().
    static AssetSystem& AddTo(World& world);

    World& GetWorld() const { return *_world; }
    const std::filesystem::path& ContentDir() const { return _contentDir; }

    // --- Registration (main thread, before loading) ----------------------------------------------
    // The loader for catalog entries of this type. Built in: "Template", "Scene", "Record".
    void RegisterLoader(std::string type, std::shared_ptr<IAssetLoader> loader);
    // A record class with a member VisitFields(FieldVisitor&), loadable as a "Record" asset.
    template <class T>
    void RegisterRecord(std::string name) {
        RecordType type;
        type.Type = typeid(T);
        type.Create = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        type.Visit = [](void* record, FieldVisitor& v) { static_cast<T*>(record)->VisitFields(v); };
        AddRecordType(std::move(name), std::move(type));
    }

    // --- Loading ----------------------------------------------------------------------------------
    // Reads the catalog on the worker. Calling it again returns the same load.
    AssetHandle<Catalog> Initialize();
    // The catalog once Initialize has succeeded; nullptr before.
    const Catalog* GetCatalog() const;

    // One asset by address. T is the asset's class (Template, SceneAsset, a record class, or a
    // loader's type); void accepts any type.
    template <class T>
    AssetHandle<T> Load(const std::string& address) {
        return StartSingle<T>(RequestKind::Address, address, "'" + address + "'");
    }
    // One asset by its stable id.
    template <class T>
    AssetHandle<T> Load(const AssetReference& reference) {
        return StartSingle<T>(RequestKind::Id, reference.AssetId, "asset id '" + reference.AssetId + "'");
    }
    // Every asset carrying label, in catalog order. No asset with the label is a failure.
    template <class T>
    AssetListHandle<T> LoadByLabel(const std::string& label) {
        using R = std::vector<std::shared_ptr<const T>>;
        auto state = std::make_shared<typename LoadHandle<R>::State>();
        Track<R>(state);
        state->What = "the assets labelled '" + label + "'";
        Start(RequestKind::Label, label, typeid(T), [state](Outcome out) {
            std::optional<R> value;
            if (out.Cause.empty()) {
                value.emplace();
                for (LoadedAsset& a : out.Assets) {
                    value->push_back(std::static_pointer_cast<const T>(a.Asset));
                }
            }
            LoadHandle<R>::Finish(state, std::move(value), std::move(out.Cause));
        });
        return LoadHandle<R>(state);
    }

    // --- Scenes -----------------------------------------------------------------------------------
    // Loads the Scene asset whose address is name; when it is in, it replaces every open scene
    // (objects marked to survive stay), becomes the active scene, and its objects are copied in
    // with their hooks, beforeHooks first. The old scenes close at the end of that frame.
    SceneHandle LoadScene(const std::string& name, Template::BeforeHooks beforeHooks = {});
    // Closes the scene at the end of the frame (if it is still open) and releases its load.
    void UnloadScene(SceneInstance& instance);
    bool IsOpen(const SceneInstance& instance) const;

    // --- Templates --------------------------------------------------------------------------------
    // Template::Instantiate into this system's world.
    SceneObject& Instantiate(const Template& tpl, Transform* parent = nullptr,
                             const Template::BeforeHooks& beforeHooks = {});

    // Blocks until the worker has read and parsed everything asked of it so far; the results then
    // wait in the main-thread queue for the next frame. A host stepping a fixed frame time calls it
    // before each frame, so that every load takes the same number of frames on every machine.
    void WaitForWorker();

    // --- Introspection ----------------------------------------------------------------------------
    // True while something still holds the asset last loaded from address.
    bool IsCached(const std::string& address) const;
    // Loads started through this system (cache hits included), for tests of callers' caches.
    std::size_t LoadCount() const { return _loadCount.load(); }

private:
    friend class Internal::LoadContext;

    // What the worker is asked for, and what it hands back to the main thread.
    enum class RequestKind { Address, Id, Label };
    struct Outcome {
        std::vector<LoadedAsset> Assets;  // one for Address and Id, any number for Label
        std::string Cause;                // empty on success
    };

    template <class T>
    AssetHandle<T> StartSingle(RequestKind kind, const std::string& key, std::string what) {
        auto state = std::make_shared<typename AssetHandle<T>::State>();
        Track<std::shared_ptr<const T>>(state);
        state->What = std::move(what);
        Start(kind, key, typeid(T), [state](Outcome out) {
            std::optional<std::shared_ptr<const T>> value;
            if (out.Cause.empty()) {
                value = std::static_pointer_cast<const T>(out.Assets.front().Asset);
                state->Type = out.Assets.front().Type;
            }
            AssetHandle<T>::Finish(state, std::move(value), std::move(out.Cause));
        });
        return AssetHandle<T>(state);
    }

    void Start(RequestKind kind, std::string key, std::type_index expected,
               std::function<void(Outcome)> deliver);
    void AddRecordType(std::string name, RecordType type);
    // Runs finish on the main thread, in the main-thread phase of a frame after startFrame.
    void Deliver(std::uint64_t startFrame, std::function<void()> finish);

    // Remembers a load so that the destructor can end it if it is still running then.
    template <class R>
    void Track(const std::shared_ptr<typename LoadHandle<R>::State>& state) {
        if (_inFlight.size() > 64) {
            std::erase_if(_inFlight, [](const auto& entry) { return entry.first.expired(); });
        }
        std::weak_ptr<void> alive = state;
        std::weak_ptr<typename LoadHandle<R>::State> weak = state;
        _inFlight.emplace_back(alive, [weak] {
            if (auto s = weak.lock()) {
                LoadHandle<R>::Abandon(s, "the game shut down before the load finished");
            }
        });
    }
    std::vector<std::pair<std::weak_ptr<void>, std::function<void()>>> _inFlight;

    // Worker thread.
    std::shared_ptr<const Catalog> WorkerCatalog();
    LoadedAsset LoadEntry(const CatalogEntry& entry, std::vector<std::string>& chain);
    Outcome Resolve(RequestKind kind, const std::string& key, std::type_index expected);
    const RecordType* FindRecordType(const std::string& name) const;

    struct CacheEntry {
        std::weak_ptr<const void> Asset;
        std::type_index Type = typeid(void);
    };

    World* _world;
    std::filesystem::path _contentDir;
    AssetHandle<Catalog> _initialization;
    std::atomic<std::size_t> _loadCount{0};

    mutable std::mutex _mutex;  // guards what both threads see: catalog, cache, registries
    std::shared_ptr<const Catalog> _catalog;
    std::string _catalogError;
    std::unordered_map<std::string, CacheEntry> _cache;
    std::unordered_map<std::string, std::shared_ptr<IAssetLoader>> _loaders;
    std::unordered_map<std::string, RecordType> _records;

    std::unique_ptr<Internal::Worker> _worker;  // last: joined before anything above goes
};

}  // namespace Engine
