/*
 * Loads every entry of the asset catalog in a world without a scene and reports what is wrong.
 * RunContentCheck starts the asset system, steps the world until the catalog and then the loads
 * are done, and prints the cause of each failed load. Templates, scenes and content pages that did
 * load go on to MediaCheck, which reads the fonts and textures they name. The faults of both
 * stages are added up and decide the exit value.
 */
#include "app/ContentCheck.h"

#include "Readme.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/SceneAsset.h"
#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureSource.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <ostream>
#include <thread>

namespace App {

namespace {

// The fonts and textures that a loaded template or scene names, each read in full the way the game
// will read it: a name that loads but points at nothing usable would otherwise pass.
class MediaCheck {
public:
    MediaCheck(std::filesystem::path contentDir, std::ostream& out)
        : _contentDir(std::move(contentDir)), _out(out) {}

    void Check(const std::string& file, const Engine::Template& content) {
        for (std::size_t i = 0; i < content.RootCount(); ++i) {
            Walk(file, content, content.RootAt(i));
        }
    }
    // The content page's icon is a texture name, as a UI image's is.
    void Check(const std::string& file, const Readme& page) { Texture(file, "/fields/icon", page.Icon); }
    std::size_t Errors() const { return _errors; }

private:
    // Visits an object, then its children, depth first. The component's source path is extended
    // with the field's name, so a report points at the exact place in the content.
    void Walk(const std::string& file, const Engine::Template& content, const Engine::SceneObject& object) {
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            const Engine::Component& c = object.ComponentAt(i);
            const std::string at = content.SourcePathOf(c);
            if (const auto* text = dynamic_cast<const Engine::Text*>(&c)) {
                Font(file, at + "/_fontPath", text->FontPath());
            } else if (const auto* mesh = dynamic_cast<const Engine::MeshRenderer*>(&c)) {
                Texture(file, at + "/_material/_texture", mesh->Material().Texture());
            } else if (const auto* image = dynamic_cast<const Engine::UiImage*>(&c)) {
                Texture(file, at + "/_texture", image->Texture());
            }
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            Walk(file, content, object.ChildAt(i));
        }
    }

    void Font(const std::string& file, const std::string& at, const std::string& name) {
        const std::string why = Cached(_fonts, name, [&] {
            try {
                // Only whether this throws matters; the loaded font is not kept. An empty name is
                // tried like any other, while Texture skips one.
                Engine::Font::Load(Engine::FontLibrary::Resolve(_contentDir, name));
                return std::string();
            } catch (const Engine::ContentError& e) {
                return e.Detail();
            }
        });
        if (!why.empty()) {
            Report(file, at, "font '" + name + "' cannot be used: " + why);
        }
    }

    void Texture(const std::string& file, const std::string& at, const std::string& name) {
        if (name.empty()) {
            return;  // plain colour
        }
        const std::string why = Cached(_textures, name, [&] {
            Engine::Image image;
            std::string error;
            return Engine::TextureSource::Load(_contentDir, name, image, error) ? std::string() : error;
        });
        if (!why.empty()) {
            Report(file, at, "texture '" + name + "' cannot be loaded: " + why);
        }
    }

    // Runs load once for each name and keeps its answer, good or bad. Three images that name one
    // missing texture cost one read but still give three reported errors, each with its own path.
    template <class F>
    static std::string Cached(std::map<std::string, std::string>& cache, const std::string& name, F&& load) {
        auto it = cache.find(name);
        if (it == cache.end()) {
            it = cache.emplace(name, load()).first;
        }
        return it->second;
    }

    void Report(const std::string& file, const std::string& at, const std::string& what) {
        _out << Engine::ContentError::Format(file, at, what) << "\n";
        ++_errors;
    }

    std::filesystem::path _contentDir;
    std::ostream& _out;
    std::map<std::string, std::string> _fonts;     // name: why it cannot be used ("" if it can)
    std::map<std::string, std::string> _textures;  // the same for textures
    std::size_t _errors = 0;
};

// Steps a world with no scene until done() holds, giving the loader thread time to work.
bool StepUntil(Engine::World& world, const std::function<bool()>& done) {
    // The steady clock is not moved by changes of the system time. The two minutes are counted for
    // each call, so the catalog and the assets have a limit of their own.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.Step(1.0f / 60.0f);
    }
    return true;
}

}  // namespace

int RunContentCheck(const std::filesystem::path& contentDir, const ContentTypes& registerTypes,
                    std::ostream& out) {
    Engine::World world;
    world.GetApplication().SetContentPath(contentDir);
    Engine::AssetSystem& assets = Engine::AssetSystem::AddTo(world);
    // An empty std::function would throw when called. Registration comes before the first load, so
    // that the types and loaders are there when the content is read.
    if (registerTypes) {
        registerTypes(world, assets);
    }

    auto init = assets.Initialize();
    if (!StepUntil(world, [&] { return init.IsDone(); })) {
        out << contentDir.string() << "/catalog.json: reading the catalog did not finish\n";
        return 1;
    }
    if (init.Failed()) {
        out << init.Cause() << "\n1 error: the catalog cannot be read\n";
        return 1;
    }

    // Every entry as whatever type it is; scenes are parsed, not opened.
    std::vector<Engine::AssetHandle<void>> loads;
    // The loads are all started before any is awaited, and the handles are kept in catalog order:
    // loads[i] belongs to entries[i], which the loop below relies on for the file name.
    for (const Engine::CatalogEntry& entry : init.Result()->Entries()) {
        loads.push_back(assets.Load<void>(entry.Address));
    }
    // A timeout does not end the check: the loads that did finish are still examined and reported.
    const bool finished = StepUntil(world, [&] {
        return std::all_of(loads.begin(), loads.end(), [](const auto& h) { return h.IsDone(); });
    });
    std::size_t errors = 0;
    MediaCheck media(contentDir, out);
    const auto& entries = init.Result()->Entries();
    for (std::size_t i = 0; i < loads.size(); ++i) {
        const auto& load = loads[i];
        if (load.Failed()) {
            out << load.Cause() << "\n";
            ++errors;
        } else if (!load.IsDone()) {
            // Counted without a line of its own; the one message after the loop speaks for all
            // unfinished loads.
            ++errors;
        } else if (load.ResultType() == typeid(Engine::Template)) {
            // The result comes as a pointer to void, so each cast is right only because the type
            // was compared for equality just before.
            media.Check(entries[i].File, *static_cast<const Engine::Template*>(load.Result().get()));
        } else if (load.ResultType() == typeid(Engine::SceneAsset)) {
            media.Check(entries[i].File,
                        static_cast<const Engine::SceneAsset*>(load.Result().get())->Content());
        } else if (load.ResultType() == typeid(Readme)) {
            media.Check(entries[i].File, *static_cast<const Readme*>(load.Result().get()));
        }
    }
    errors += media.Errors();
    if (!finished) {
        out << "some assets did not finish loading\n";
    }
    // One asset can hold several faults, so errors may exceed the number of assets. Three faults
    // among 40 assets print "3 errors in 40 assets".
    if (errors > 0) {
        out << errors << (errors == 1 ? " error" : " errors") << " in " << loads.size() << " assets\n";
        return 1;
    }
    out << "checked " << loads.size() << " assets\n";
    return 0;
}

}  // namespace App
