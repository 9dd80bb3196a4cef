/*
 * Gathers a context's installers, runs them on the container passed in and builds it, handing the
 * container back to the world's Contexts module if anything throws. The context stores no pointer
 * to its container: GetContainer looks it up in that module on each call, with the context itself
 * as the key.
 */
#include "engine/di/Context.h"

#include "engine/di/Contexts.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <string>

namespace Engine::DI {

namespace {

// Parents come before their children, so bindings from an outer object are installed first.
// Inactive objects are not skipped.
void CollectFrom(SceneObject& object, std::vector<MonoInstaller*>& out) {
    for (MonoInstaller* installer : object.GetComponents<MonoInstaller>()) {
        out.push_back(installer);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        CollectFrom(object.ChildAt(i), out);
    }
}

}  // namespace

Container* Context::GetContainer() const {
    const Contexts* contexts = GetWorld().FindModule<Contexts>();
    return contexts != nullptr ? contexts->ContainerOf(*this) : nullptr;
}

void Context::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("_installers", _installers);
}

std::vector<MonoInstaller*> Context::CollectInstallers() const {
    std::vector<MonoInstaller*> out;
    if (_installers.empty()) {
        CollectFrom(GetObject(), out);
        return out;
    }
    for (std::size_t i = 0; i < _installers.size(); ++i) {
        MonoInstaller* installer = _installers[i].Get();
        // An empty slot in the authored list stops the build instead of being passed over; the
        // index in the message counts from 0.
        if (installer == nullptr) {
            throw BindError("installer " + std::to_string(i) + " of " + GetWorld().TypeNameOf(*this) +
                            " on '" + GetObject().Name() + "' is missing");
        }
        out.push_back(installer);
    }
    return out;
}

void Context::InstallAndBuild(Container& container) {
    try {
        // Collecting happens inside the try, so a missing installer also releases the container.
        for (MonoInstaller* installer : CollectInstallers()) {
            container.Install(*installer);
        }
        container.Build();
    } catch (const std::exception& e) {
        // Without its container the scene's services and levels never come: nothing can go on.
        GetWorld().GetApplication().ReportFatalError("the container '" + container.Name() +
                                                     "' cannot be built: " + e.what());
        // Release frees the container, so the report above, which reads its name, has to come
        // first.
        Contexts::Of(GetWorld()).Release(*this);
        throw;
    } catch (...) {
        Contexts::Of(GetWorld()).Release(*this);
        throw;
    }
}

}  // namespace Engine::DI
