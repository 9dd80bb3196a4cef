#pragma once
// The component types a world knows by name: how to make one, and which of its methods can be
// called by name after a delay (Component::Invoke).
//
// A type describes itself once, in an optional static member:
//   static void DescribeType(Engine::ComponentType<MyComponent>& type) {
//       type.Invokable("FirstBurst", &MyComponent::FirstBurst);
//       type.Animatable("Length", &MyComponent::Length, &MyComponent::SetLength);
//   }
// The asset system adds its own description of fields on top (see engine/assets).

#include "engine/core/Component.h"
#include "engine/core/HookMask.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

// A float property of a component that animation clips may drive (a strip's length, a material's
// texture offset along x, ...).
struct AnimatableProperty {
    std::function<float(const Component&)> Get;
    std::function<void(Component&, float)> Set;
};

struct ComponentTypeInfo {
    std::string Name;
    std::type_index Type = typeid(void);
    std::uint32_t HookMask = 0;
    std::function<std::unique_ptr<Component>()> Create;  // empty for abstract types
    std::unordered_map<std::string, std::function<void(Component&)>> Invokables;
    std::unordered_map<std::string, AnimatableProperty> Animatables;
    // What other engine modules record about the type from its DescribeType (the container keeps
    // its injection methods here), each under a key type of that module's own.
    std::unordered_map<std::type_index, std::shared_ptr<void>> Extensions;
};

template <class T>
class ComponentType {
public:
    explicit ComponentType(ComponentTypeInfo& info) : _info(&info) {}
    ComponentType& Invokable(std::string name, void (T::*method)()) {
        _info->Invokables[std::move(name)] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
        return *this;
    }
    ComponentType& Animatable(std::string name, float (T::*getter)() const, void (T::*setter)(float)) {
        _info->Animatables[std::move(name)] = {
            [getter](const Component& c) { return (static_cast<const T&>(c).*getter)(); },
            [setter](Component& c, float v) { (static_cast<T&>(c).*setter)(v); }};
        return *this;
    }
    ComponentTypeInfo& Info() { return *_info; }

private:
    ComponentTypeInfo* _info;
};

class ComponentRegistry {
public:
    // Registers T under name. Registering a name or a type twice is a programming error.
    template <class T>
    ComponentTypeInfo& Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
        ComponentTypeInfo info;
        info.Name = std::move(name);
        info.Type = typeid(T);
        info.HookMask = HookMaskOf<T>();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.Create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
        ComponentTypeInfo& stored = Add(std::move(info));
        if constexpr (requires(ComponentType<T> & t) { T::DescribeType(t); }) {
            ComponentType<T> builder(stored);
            T::DescribeType(builder);
        }
        return stored;
    }

    const ComponentTypeInfo* Find(std::string_view name) const;
    const ComponentTypeInfo* Find(std::type_index type) const;
    // The registered type of a live component (its most derived type), or nullptr.
    const ComponentTypeInfo* TypeOf(const Component& component) const { return Find(typeid(component)); }
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    std::vector<std::string> Names() const;

private:
    ComponentTypeInfo& Add(ComponentTypeInfo info);

    std::vector<std::unique_ptr<ComponentTypeInfo>> _types;
    std::unordered_map<std::string, ComponentTypeInfo*> _byName;
    std::unordered_map<std::type_index, ComponentTypeInfo*> _byType;
};

}  // namespace Engine
