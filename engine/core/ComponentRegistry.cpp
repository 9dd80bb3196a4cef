/*
 * Stores component type descriptions and finds them by name or by C++ type, giving nullptr for
 * unknown ones. The list owns the descriptions and both maps point into it, so the three must
 * change together.
 */
#include "engine/core/ComponentRegistry.h"

#include <stdexcept>

namespace Engine {

// Both checks come before any insertion, so a duplicate throws with the registry unchanged.
ComponentTypeInfo& ComponentRegistry::Add(ComponentTypeInfo info) {
    if (_byName.contains(info.Name)) {
        throw std::logic_error("component type '" + info.Name + "' is registered twice");
    }
    if (_byType.contains(info.Type)) {
        throw std::logic_error("component type '" + info.Name + "' is already registered under another name");
    }
    // Held on the heap so its address survives growth of _types; the maps and Register's reference
    // rely on that.
    auto stored = std::make_unique<ComponentTypeInfo>(std::move(info));
    ComponentTypeInfo* p = stored.get();
    _types.push_back(std::move(stored));
    _byName.emplace(p->Name, p);
    _byType.emplace(p->Type, p);
    return *p;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(_types.size());
    for (const auto& t : _types) {
        names.push_back(t->Name);
    }
    return names;
}

}  // namespace Engine
