/*
 * Turns the JSON of a template or scene file into detached scene objects wrapped in a Template. It
 * makes several passes over one array: the first creates objects and components and records their
 * local ids, the next resolve "parent" and move children under their parents, and the last fills
 * component fields once every id is known. Objects keep their file index until they move to a
 * parent or the root list. Faults found on the way leave as a ContentError, and the unique_ptrs
 * then free whatever was built.
 */
#include "engine/assets/internal/TemplateParser.h"

#include "engine/assets/internal/JsonFieldReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

namespace Engine::Internal {

namespace {

using Json = nlohmann::json;

// A component whose fields wait for the last pass. Fields points into the loaded document, so that
// document must stay unchanged until then.
struct PendingComponent {
    Component* Target;
    const Json* Fields;
    std::string Path;
};

// The starting values hold for each part the file leaves out: a "transform" with only "position"
// keeps scale 1.
struct ObjectTransform {
    Vec3 Position{0.0f};
    Quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 Scale{1.0f};
    void VisitFields(FieldVisitor& v) {
        v.Field("position", Position);
        v.Field("rotation", Rotation);
        v.Field("scale", Scale);
    }
};

}  // namespace

std::unique_ptr<Template> ParseTemplate(IAssetLoadContext& context, RootRule rule) {
    const std::string& file = context.Entry().File;
    const Json& doc = context.Json();
    // Always throws, and the code after each call relies on it: info, for one, is dereferenced
    // right after its null check.
    auto fail = [&](const std::string& path, const std::string& message) {
        throw ContentError(file, path, message);
    };
    if (!doc.is_object()) {
        fail("", "expected an object with \"objects\"");
    }
    for (const auto& [key, value] : doc.items()) {
        if (key != "objects") {
            fail("/" + ContentError::PointerToken(key), "unknown field");
        }
    }
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
        fail("/objects", "expected an array of objects");
    }

    // The reader gets the address of this map while it is still empty and sees the ids added
    // later, so it must outlive the reader.
    JsonFieldReader::LocalIds locals;
    std::unordered_map<std::int64_t, std::string> idPaths;
    // Ids are optional, but objects and components share one number space. If /objects/0 and
    // /objects/2 both use id 7, the error points at /objects/2/id and names /objects/0 as the
    // first user.
    auto claimId = [&](const Json& holder, const std::string& path, Trackable& target) {
        auto id = holder.find("id");
        if (id == holder.end()) {
            return;
        }
        if (!id->is_number_integer()) {
            fail(path + "/id", "expected an integer");
        }
        const std::int64_t value = id->get<std::int64_t>();
        if (auto [it, added] = idPaths.emplace(value, path); !added) {
            fail(path + "/id", "id " + std::to_string(value) + " is already used by " + it->second);
        }
        locals.emplace(value, &target);
    };

    // Objects and components first, fields later: a field may refer to anything in the file.
    JsonFieldReader reader(
        file,
        [&](const std::string& address, const std::string& path) {
            return context.LoadDependency(address, path);
        },
        &locals);
    const ComponentRegistry& registry = context.Components();
    const std::size_t count = objects->size();
    std::vector<std::unique_ptr<SceneObject>> owned(count);
    // Plain pointers by file index, still usable after the owning entry has been moved out.
    std::vector<SceneObject*> byIndex(count);
    std::vector<PendingComponent> pending;
    for (std::size_t i = 0; i < count; ++i) {
        const Json& item = (*objects)[i];
        const std::string path = "/objects/" + std::to_string(i);
        std::string name = "Object";
        bool active = true;
        std::int32_t layer = DefaultLayer;
        ObjectTransform transform;
        // The reserved keys are read by hand further down; listing them keeps the reader from
        // reporting them as unknown.
        reader.Read(item, path,
                    [&](FieldVisitor& v) {
                        v.Field("name", name);
                        v.Field("active", active);
                        v.Field("layer", layer);
                        v.Field("transform", transform);
                    },
                    {"id", "parent", "components"});
        if (layer < 0 || layer >= LayerCount) {
            fail(path + "/layer", "expected a layer from 0 to " + std::to_string(LayerCount - 1));
        }
        owned[i] = World::CreateDetached(std::move(name));
        SceneObject& object = *owned[i];
        byIndex[i] = &object;
        object.SetActive(active);
        object.SetLayer(layer);
        object.GetTransform().SetLocal(transform.Position, transform.Rotation, transform.Scale);
        claimId(item, path, object);

        auto components = item.find("components");
        // This ends the pass for an object without components, so work that every object needs
        // must go above this line.
        if (components == item.end()) {
            continue;
        }
        if (!components->is_array()) {
            fail(path + "/components", "expected an array of components");
        }
        for (std::size_t c = 0; c < components->size(); ++c) {
            const Json& cj = (*components)[c];
            const std::string cpath = path + "/components/" + std::to_string(c);
            if (!cj.is_object()) {
                fail(cpath, "expected an object");
            }
            auto type = cj.find("type");
            if (type == cj.end() || !type->is_string()) {
                fail(cpath + "/type", "expected the name of a component type");
            }
            const ComponentTypeInfo* info = registry.Find(type->get_ref<const std::string&>());
            if (info == nullptr) {
                fail(cpath + "/type", "unknown component type '" + type->get<std::string>() + "'");
            }
            // Has to come before the call to Create below, which an abstract type does not
            // provide.
            if (!info->Create) {
                fail(cpath + "/type", "component type '" + info->Name + "' is abstract and cannot be placed");
            }
            std::unique_ptr<Component> component = info->Create();
            if (auto enabled = cj.find("enabled"); enabled != cj.end()) {
                if (!enabled->is_boolean()) {
                    fail(cpath + "/enabled", "expected true or false");
                }
                component->SetEnabled(enabled->get<bool>());
            }
            Component& added = object.AddComponent(std::move(component), info->HookMask);
            claimId(cj, cpath, added);
            pending.push_back({&added, &cj, cpath});
        }
    }

    // The hierarchy: "parent" names an object of the file; children keep the order of the file.
    std::vector<std::int64_t> parentOf(count, -1);
    // Leads from a resolved parent back to its file index, which ids cannot give because they are
    // arbitrary and may be missing. In parentOf, -1 marks a root.
    std::unordered_map<const SceneObject*, std::size_t> indexOf;
    for (std::size_t i = 0; i < count; ++i) {
        indexOf.emplace(byIndex[i], i);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Json& item = (*objects)[i];
        auto parent = item.find("parent");
        if (parent == item.end() || parent->is_null()) {
            continue;
        }
        const std::string path = "/objects/" + std::to_string(i) + "/parent";
        if (!parent->is_number_integer()) {
            fail(path, "expected the local id of an object, or null");
        }
        auto it = locals.find(parent->get<std::int64_t>());
        // The map also holds components, so the cast turns down a "parent" that names a
        // component's id.
        auto* parentObject = it == locals.end() ? nullptr : dynamic_cast<SceneObject*>(it->second);
        if (parentObject == nullptr) {
            fail(path, "dangling reference: no object with id " +
                           std::to_string(parent->get<std::int64_t>()) + " in this file");
        }
        parentOf[i] = static_cast<std::int64_t>(indexOf.at(parentObject));
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Walking up more steps than there are objects means the parents go round in a circle.
        std::int64_t at = parentOf[i];
        // Reaching i again catches a circle through i; the step limit catches one that i only
        // leads into. With three objects and parents 0 to 1, 1 to 2, 2 to 1, the walk from 0 never
        // meets 0 and fails at step 4. This must run before adoption, which would leave the
        // members of a circle owning each other with no root above them.
        for (std::size_t steps = 0; at >= 0; ++steps, at = parentOf[static_cast<std::size_t>(at)]) {
            if (steps > count || static_cast<std::size_t>(at) == i) {
                fail("/objects/" + std::to_string(i) + "/parent", "objects are their own ancestors");
            }
        }
    }
    std::vector<std::unique_ptr<SceneObject>> roots;
    for (std::size_t i = 0; i < count; ++i) {
        if (parentOf[i] >= 0) {
            // The parent is reached through byIndex because its own entry in owned may already
            // have been moved away.
            byIndex[static_cast<std::size_t>(parentOf[i])]->AdoptChild(std::move(owned[i]));
        }
    }
    // Whatever is still owned here has no parent, so the roots also keep file order.
    for (std::size_t i = 0; i < count; ++i) {
        if (owned[i]) {
            roots.push_back(std::move(owned[i]));
        }
    }
    // With circles ruled out, zero roots can only mean an empty "objects" array, which
    // RootRule::Any accepts.
    if (rule == RootRule::ExactlyOne && roots.size() != 1) {
        fail("/objects", "a template has exactly one root object (one without \"parent\"); found " +
                             std::to_string(roots.size()));
    }

    std::vector<std::pair<const Component*, std::string>> sources;
    sources.reserve(pending.size());
    // Runs after all ids are claimed, so a field can refer to an object or component that stands
    // later in the file.
    for (const PendingComponent& p : pending) {
        reader.Read(*p.Fields, p.Path, [&](FieldVisitor& v) { p.Target->VisitFields(v); },
                    {"type", "id", "enabled"});
        sources.emplace_back(p.Target, p.Path);
    }
    auto loaded = std::make_unique<Template>(context.Entry().Address, std::move(roots));
    loaded->SetSourcePaths(std::move(sources));
    return loaded;
}

}  // namespace Engine::Internal
