/*
 * Turns an address, id or label into loaded assets. Start posts a job to the worker, where Resolve
 * looks the request up in the catalog and LoadEntry runs the loader registered for each entry's
 * type; Deliver then finishes the handle on the main thread in a later frame. Loaders read through
 * a LoadContext, whose LoadDependency leads back into LoadEntry, so an asset loads in the same job
 * as the assets it refers to. The catalog, the loader and record tables and the cache are shared
 * between threads and guarded by _mutex. Scenes load as assets on the worker, but their objects
 * are created on the main thread, in the load's completion callback.
 */
#include "engine/assets/AssetSystem.h"

#include "engine/assets/SceneAsset.h"
#include "engine/assets/internal/JsonErrorText.h"
#include "engine/assets/internal/JsonFieldReader.h"
#include "engine/assets/internal/TemplateParser.h"
#include "engine/assets/internal/TypeName.h"
#include "engine/assets/internal/Worker.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Engine {

namespace Internal {

namespace {

// Leaves out untouched on failure: the text is gathered in a local and moved over only when the
// whole file was read. An empty file succeeds with an empty text.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    // Large blocks, not a character at a time through the stream buffer: in the browser every
    // refill of that buffer is a call out to the page's file system.
    std::string text;
    char block[1 << 16];
    // The last block is usually short, which makes read() fail although bytes arrived, so gcount()
    // decides too. A file of 100000 bytes gives 65536, then 34464 with a failed read, then 0,
    // which ends the loop.
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        text.append(block, static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end of the file sets the eof and fail bits as well, so only the bad bit tells a
    // real read error from a normal end.
    if (in.bad()) {
        return false;
    }
    out = std::move(text);
    return true;
}

}  // namespace

// Everything a loader may use while it reads one entry, on the worker.
class LoadContext final : public IAssetLoadContext {
public:
    // Holds plain pointers: LoadEntry keeps the context on its stack for one loader call, while
    // the system, the entry and the chain belong to its callers. Nested loads share the same
    // chain.
    LoadContext(AssetSystem& system, const CatalogEntry& entry, std::vector<std::string>& chain)
        : _system(&system), _entry(&entry), _chain(&chain) {}

    const CatalogEntry& Entry() const override { return *_entry; }

    // Reads the file on first use and keeps it. A flag marks it as read, not the text being
    // non-empty, so an empty file is not read again.
    const std::string& Text() override {
        if (!_textRead) {
            const std::filesystem::path path = _system->ContentDir() / _entry->File;
            if (!ReadWholeFile(path, _text)) {
                throw ContentError(
                    _entry->File, "",
                    std::filesystem::exists(path) ? "the file cannot be read" : "the file does not exist");
            }
            _textRead = true;
        }
        return _text;
    }

    // Parses once, on first use. An error from Text() passes through unchanged, because only parse
    // errors are caught and given the file's name here.
    const nlohmann::json& Json() override {
        if (!_jsonParsed) {
            try {
                _json = nlohmann::json::parse(Text());
            } catch (const nlohmann::json::parse_error& e) {
                throw ContentError(_entry->File, "", "malformed JSON: " + Internal::JsonErrorText(e));
            }
            _jsonParsed = true;
        }
        return _json;
    }

    LoadedAsset LoadDependency(const std::string& address, const std::string& jsonPath) override {
        // This copy keeps the catalog alive while dependency, which points into it, is in use.
        std::shared_ptr<const Catalog> catalog = _system->WorkerCatalog();
        const CatalogEntry* dependency = catalog ? catalog->FindByAddress(address) : nullptr;
        if (dependency == nullptr) {
            throw ContentError(_entry->File, jsonPath,
                               "no asset with address '" + address + "' in the catalog");
        }
        // The chain lists the addresses being loaded right now, outermost first. If A refers to B
        // and B to A, the chain is A, B when A is asked for again, and the load fails here instead
        // of recursing without end. Two assets sharing a dependency are fine, since a finished
        // load has left the chain.
        if (std::find(_chain->begin(), _chain->end(), address) != _chain->end()) {
            throw ContentError(_entry->File, jsonPath, "asset '" + address + "' refers back to itself");
        }
        try {
            return _system->LoadEntry(*dependency, *_chain);
        } catch (const std::exception& e) {
            // Each level wraps the error of the one below and adds its own file and JSON path, so
            // the final message shows the way from the requested asset down to the cause.
            throw ContentError(_entry->File, jsonPath,
                               "asset '" + address + "' cannot be loaded: " + e.what());
        }
    }

    const ComponentRegistry& Components() const override { return _system->GetWorld().Components(); }

    void ReadFields(const nlohmann::json& object, const std::string& jsonPath,
                    const std::function<void(FieldVisitor&)>& visit,
                    std::initializer_list<std::string_view> reserved) override {
        // The reader gets LoadDependency as its callback, so an asset it loads for a field passes
        // the same cycle check and cache as one a loader asks for directly.
        JsonFieldReader reader(
            _entry->File, [this](const std::string& a, const std::string& p) { return LoadDependency(a, p); },
            nullptr);
        reader.Read(object, jsonPath, visit, reserved);
    }

private:
    AssetSystem* _system;
    const CatalogEntry* _entry;
    std::vector<std::string>* _chain;
    std::string _text;
    bool _textRead = false;
    nlohmann::json _json;
    bool _jsonParsed = false;
};

namespace {

class TemplateLoader final : public IAssetLoader {
public:
    LoadedAsset Load(IAssetLoadContext& context) override {
        return LoadedAsset::Of<Template>(
            std::shared_ptr<const Template>(ParseTemplate(context, RootRule::ExactlyOne)));
    }
};

// Shares ParseTemplate with TemplateLoader and differs in the root rule: a scene is not held to
// exactly one root, and LoadScene creates its content with InstantiateAll.
class SceneLoader final : public IAssetLoader {
public:
    LoadedAsset Load(IAssetLoadContext& context) override {
        return LoadedAsset::Of<SceneAsset>(
            std::make_shared<const SceneAsset>(ParseTemplate(context, RootRule::Any)));
    }
};

// Builds a record whose class is known only by the name in the file: the RecordType found for it
// creates the object, visits its fields and supplies the type reported with the asset.
class RecordLoader final : public IAssetLoader {
public:
    explicit RecordLoader(std::function<const RecordType*(const std::string&)> find)
        : _find(std::move(find)) {}

    LoadedAsset Load(IAssetLoadContext& context) override {
        const std::string& file = context.Entry().File;
        const nlohmann::json& doc = context.Json();
        if (!doc.is_object()) {
            throw ContentError(file, "", "expected an object with \"record\" and \"fields\"");
        }
        // Refuses other keys, so that a misspelt "fields" fails the load instead of passing for a
        // record without any.
        for (const auto& [key, value] : doc.items()) {
            if (key != "record" && key != "fields") {
                throw ContentError(file, "/" + ContentError::PointerToken(key), "unknown field");
            }
        }
        auto name = doc.find("record");
        if (name == doc.end() || !name->is_string()) {
            throw ContentError(file, "/record", "expected the name of a record type");
        }
        const RecordType* type = _find(name->get<std::string>());
        if (type == nullptr) {
            throw ContentError(file, "/record", "unknown record type '" + name->get<std::string>() + "'");
        }
        std::shared_ptr<void> record = type->Create();
        // Stands in for an absent "fields" key, so such a record goes through the same reader as a
        // filled one. It is static because the expression below binds a reference to it rather
        // than copying.
        static const nlohmann::json NoFields = nlohmann::json::object();
        auto fields = doc.find("fields");
        context.ReadFields(fields == doc.end() ? NoFields : *fields, "/fields",
                           [&](FieldVisitor& v) { type->Visit(record.get(), v); });
        return {std::shared_ptr<const void>(std::move(record)), type->Type};
    }

private:
    std::function<const RecordType*(const std::string&)> _find;
};

}  // namespace

}  // namespace Internal

AssetSystem::AssetSystem(World& world, std::filesystem::path contentDir)
    : _world(&world), _contentDir(std::move(contentDir)), _worker(std::make_unique<Internal::Worker>()) {
    RegisterLoader("Template", std::make_shared<Internal::TemplateLoader>());
    RegisterLoader("Scene", std::make_shared<Internal::SceneLoader>());
    // Looks the name up while an asset loads, not now, so record types can be added after
    // construction.
    RegisterLoader("Record", std::make_shared<Internal::RecordLoader>(
                                 [this](const std::string& name) { return FindRecordType(name); }));
}

AssetSystem::~AssetSystem() {
    // The worker first: a job in flight still uses the registries and the cache.
    _worker.reset();
    // Then every load that can no longer finish, so that the tasks waiting for it end.
    auto inFlight = std::move(_inFlight);
    // Abandoning a load resumes the tasks awaiting it, and that code may do anything; walking a
    // local list keeps the loop independent of changes to _inFlight.
    for (auto& [alive, abandon] : inFlight) {
        abandon();
    }
}

AssetSystem& AssetSystem::AddTo(World& world) {
    return world.AddModule(std::make_unique<AssetSystem>(world, world.GetApplication().ContentPath()));
}

// A type can be registered once: emplace keeps the first loader when the name is taken. The call
// stands outside the assert so that it also runs in builds where asserts are compiled out.
void AssetSystem::RegisterLoader(std::string type, std::shared_ptr<IAssetLoader> loader) {
    assert(loader && "RegisterLoader needs a loader");
    std::lock_guard lock(_mutex);
    const bool added = _loaders.emplace(std::move(type), std::move(loader)).second;
    assert(added && "a loader for this asset type is already registered");
    (void)added;
}

void AssetSystem::AddRecordType(std::string name, RecordType type) {
    std::lock_guard lock(_mutex);
    const bool added = _records.emplace(std::move(name), std::move(type)).second;
    assert(added && "a record type of this name is already registered");
    (void)added;
}

// The pointer is used after the lock is gone, so it relies on entries staying put: AddRecordType
// only adds and never replaces one.
const RecordType* AssetSystem::FindRecordType(const std::string& name) const {
    std::lock_guard lock(_mutex);
    auto it = _records.find(name);
    return it == _records.end() ? nullptr : &it->second;
}

// The first call starts the load and later calls return the same handle, also after a failure, so
// the catalog is not read a second time.
AssetHandle<Catalog> AssetSystem::Initialize() {
    if (_initialization.IsValid()) {
        return _initialization;
    }
    auto state = std::make_shared<AssetHandle<Catalog>::State>();
    Track<std::shared_ptr<const Catalog>>(state);
    state->What = "the asset catalog";
    _initialization = AssetHandle<Catalog>(state);
    const std::uint64_t startFrame = _world->GetTime().FrameCount();
    _worker->Post([this, state, startFrame] {
        std::shared_ptr<const Catalog> catalog;
        std::string cause;
        try {
            std::string text;
            const std::filesystem::path path = _contentDir / Catalog::FileName;
            if (!Internal::ReadWholeFile(path, text)) {
                throw ContentError(Catalog::FileName, "",
                                   "the file cannot be read from " + _contentDir.string());
            }
            catalog = std::make_shared<const Catalog>(Catalog::Parse(text));
        } catch (const std::exception& e) {
            cause = e.what();
        }
        {
            // Published before the handle finishes: jobs that follow on the worker can resolve
            // against the catalog at once, while GetCatalog on the main thread returns null until
            // Finish has run.
            std::lock_guard lock(_mutex);
            _catalog = catalog;
            _catalogError = cause;
        }
        Deliver(startFrame, [state, catalog, cause] {
            // Stays empty when reading or parsing failed, which makes Finish mark the load as
            // failed with cause.
            std::optional<std::shared_ptr<const Catalog>> value;
            if (catalog) {
                value = catalog;
            }
            AssetHandle<Catalog>::Finish(state, std::move(value), cause);
        });
    });
    return _initialization;
}

const Catalog* AssetSystem::GetCatalog() const {
    return _initialization.Succeeded() ? _initialization.Result().get() : nullptr;
}

std::shared_ptr<const Catalog> AssetSystem::WorkerCatalog() {
    std::lock_guard lock(_mutex);
    return _catalog;
}

void AssetSystem::Deliver(std::uint64_t startFrame, std::function<void()> finish) {
    // A load finishes in a later frame than the one that asked for it, however quick the worker
    // was: one asked for in Update would otherwise land in the same frame's main-thread phase.
    _world->MainThread().Post([this, startFrame, finish = std::move(finish)]() mutable {
        // A load asked for in frame 10 and reached while the count is still 10 is queued again;
        // once the count reads 11, finish runs.
        if (_world->GetTime().FrameCount() == startFrame) {
            Deliver(startFrame, std::move(finish));
            return;
        }
        finish();
    });
}

void AssetSystem::Start(RequestKind kind, std::string key, std::type_index expected,
                        std::function<void(Outcome)> deliver) {
    // On the first load this queues the catalog job ahead of the one posted below. Resolve counts
    // on that order, since it fails when _catalog is not set.
    Initialize();
    ++_loadCount;
    const std::uint64_t startFrame = _world->GetTime().FrameCount();
    _worker->Post(
        [this, kind, key = std::move(key), expected, startFrame, deliver = std::move(deliver)]() mutable {
            Outcome outcome = Resolve(kind, key, expected);
            Deliver(startFrame, [deliver = std::move(deliver), outcome = std::move(outcome)]() mutable {
                deliver(std::move(outcome));
            });
        });
}

// Runs on the worker and reports failures in the outcome instead of throwing: either every
// requested asset is there, or the list is empty and Cause is not.
AssetSystem::Outcome AssetSystem::Resolve(RequestKind kind, const std::string& key,
                                          std::type_index expected) {
    Outcome out;
    try {
        // Held until the function returns, because entries points into this catalog.
        std::shared_ptr<const Catalog> catalog = WorkerCatalog();
        if (!catalog) {
            std::lock_guard lock(_mutex);
            throw std::runtime_error("the asset catalog could not be read: " + _catalogError);
        }
        std::vector<const CatalogEntry*> entries;
        switch (kind) {
            case RequestKind::Address:
                if (const CatalogEntry* e = catalog->FindByAddress(key)) {
                    entries.push_back(e);
                } else {
                    throw std::runtime_error("no asset with this address in the catalog");
                }
                break;
            case RequestKind::Id:
                if (const CatalogEntry* e = catalog->FindById(key)) {
                    entries.push_back(e);
                } else {
                    throw std::runtime_error("no asset with this id in the catalog");
                }
                break;
            case RequestKind::Label:
                entries = catalog->WithLabel(key);
                if (entries.empty()) {
                    throw std::runtime_error("no asset in the catalog carries this label");
                }
                break;
        }
        for (const CatalogEntry* entry : entries) {
            // Each entry starts a chain of its own, as assets under one label do not depend on
            // each other by being listed together.
            std::vector<std::string> chain;
            LoadedAsset asset = LoadEntry(*entry, chain);
            // A request for void takes any type. Otherwise the types must be identical; a class
            // derived from the expected one does not match.
            if (expected != typeid(void) && asset.Type != expected) {
                throw std::runtime_error("'" + entry->Address + "' is a " + Internal::TypeNameOf(asset.Type) +
                                         ", not a " + Internal::TypeNameOf(expected));
            }
            out.Assets.push_back(std::move(asset));
        }
    } catch (const std::exception& e) {
        // One failure fails the whole request: if the second of three labelled assets cannot be
        // loaded, the first is dropped and the third is not tried.
        out.Assets.clear();
        out.Cause = e.what();
        if (out.Cause.empty()) {
            out.Cause = "unknown failure";
        }
    }
    return out;
}

// Returns the cached asset while something still holds it, and otherwise runs the loader and
// caches the result. The cache does not keep assets alive, so an expired entry falls through to a
// fresh load.
LoadedAsset AssetSystem::LoadEntry(const CatalogEntry& entry, std::vector<std::string>& chain) {
    std::shared_ptr<IAssetLoader> loader;
    {
        // Covers the lookups only. The loader run below takes _mutex again through nested loads
        // and FindRecordType, and main-thread calls such as IsCached would otherwise wait for file
        // reading.
        std::lock_guard lock(_mutex);
        if (auto it = _cache.find(entry.Address); it != _cache.end()) {
            if (std::shared_ptr<const void> alive = it->second.Asset.lock()) {
                return {std::move(alive), it->second.Type};
            }
        }
        if (auto it = _loaders.find(entry.Type); it != _loaders.end()) {
            loader = it->second;
        }
    }
    if (!loader) {
        // Blames the catalog rather than the asset's file, as the type is written there: an entry
        // with Index 4 is reported at /assets/4/type.
        throw ContentError(Catalog::FileName, "/assets/" + std::to_string(entry.Index) + "/type",
                           "unknown asset type '" + entry.Type + "'");
    }
    // Must come before the loader runs, so that a reference back to this asset is found. It is
    // taken off again on failure too, because the caller goes on using the same chain and would
    // mistake a leftover address for a cycle.
    chain.push_back(entry.Address);
    Internal::LoadContext context(*this, entry, chain);
    LoadedAsset asset;
    try {
        asset = loader->Load(context);
    } catch (...) {
        chain.pop_back();
        throw;
    }
    chain.pop_back();
    assert(asset.Asset && "a loader returned no asset; it should throw instead");
    std::lock_guard lock(_mutex);
    // Reached only after a successful load, so a failed one leaves nothing behind and the next
    // request tries again.
    _cache[entry.Address] = {asset.Asset, asset.Type};
    return asset;
}

// --- Scenes -----------------------------------------------------------------------------------------

SceneHandle AssetSystem::LoadScene(const std::string& name, Template::BeforeHooks beforeHooks) {
    // Two loads are involved: the scene asset's, and this state, which the caller sees and which
    // is finished from the asset load's callback.
    auto state = std::make_shared<SceneHandle::State>();
    Track<SceneInstance>(state);
    state->What = "scene '" + name + "'";
    AssetHandle<SceneAsset> load = Load<SceneAsset>(name);
    load.OnCompleted(
        [this, state, name, hooks = std::move(beforeHooks)](const AssetHandle<SceneAsset>& done) {
            // Checked before the world is touched: when the asset failed, or the caller released
            // the handle meanwhile, the open scenes stay as they are.
            if (!done.Succeeded() || state->Released) {
                SceneHandle::Finish(state, std::nullopt, done.Cause());
                return;
            }
            // From here on the previous scenes are replaced, so an error while creating objects is
            // reported with the new scene already in place.
            Scene& scene = _world->ReplaceScenes(name);
            try {
                done.Result()->Content().InstantiateAll(*_world, scene, hooks);
            } catch (const std::exception& e) {
                SceneHandle::Finish(state, std::nullopt,
                                    std::string("the scene's objects could not be created: ") + e.what());
                return;
            }
            // The instance carries the asset handle along, which keeps the scene's asset loaded
            // until UnloadScene releases it.
            SceneHandle::Finish(state, SceneInstance{&scene, name, done}, "");
        });
    return SceneHandle(state);
}

bool AssetSystem::IsOpen(const SceneInstance& instance) const {
    if (instance.OpenedScene == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < _world->SceneCount(); ++i) {
        Scene& s = _world->SceneAt(i);
        // The stored pointer is compared but not followed, since its scene may be gone by now. A
        // newer scene could have the same address, so the name has to match as well.
        if (&s == instance.OpenedScene) {
            return !s.IsUnloading() && s.Name() == instance.Name;
        }
    }
    return false;
}

// Can be called again on the same instance: the pointer is null by then and releasing an empty
// handle does nothing. A scene that has already been closed is skipped, but its asset is still
// released.
void AssetSystem::UnloadScene(SceneInstance& instance) {
    if (IsOpen(instance)) {
        _world->UnloadScene(*instance.OpenedScene);
    }
    instance.Asset.Release();
    instance.OpenedScene = nullptr;
}

SceneObject& AssetSystem::Instantiate(const Template& tpl, Transform* parent,
                                      const Template::BeforeHooks& beforeHooks) {
    return tpl.Instantiate(*_world, parent, nullptr, beforeHooks);
}

// True only while something still holds the asset; an entry whose asset was freed remains in the
// map but does not count.
bool AssetSystem::IsCached(const std::string& address) const {
    std::lock_guard lock(_mutex);
    auto it = _cache.find(address);
    return it != _cache.end() && !it->second.Asset.expired();
}

}  // namespace Engine

namespace Engine {

// Waits for the worker's jobs, not for handles: a finished job has only posted its result, and the
// handle stays Loading until the main thread runs it in a later frame.
void AssetSystem::WaitForWorker() {
    _worker->WaitIdle();
}

}  // namespace Engine
