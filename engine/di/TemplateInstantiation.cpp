/*
 * Copies a template outside any scene and passes the copy to the container, which injects and
 * attaches it. The copy is made with the world's component registry, so a container without a
 * world throws before anything is copied.
 */
#include "engine/di/TemplateInstantiation.h"

#include "engine/core/World.h"

#include <cassert>
#include <stdexcept>

namespace Engine::DI {

SceneObject& Instantiate(Container& container, const Template& tpl, Transform* parent) {
    World* world = container.GetWorld();
    if (world == nullptr) {
        throw std::logic_error("container '" + container.Name() + "' has no world to instantiate '" +
                               tpl.Address() + "' into");
    }
    std::vector<std::unique_ptr<SceneObject>> copies = tpl.CopyDetached(world->Components());
    assert(copies.size() == 1 && "a template has one root");
    return container.Attach(std::move(copies.front()), parent);
}

}  // namespace Engine::DI
