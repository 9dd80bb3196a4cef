#pragma once
// How a component type registers its injection methods: once, in the DescribeType it already
// gives the component registry.
//
//   class Lamp : public Engine::Component {
//   public:
//       static void DescribeType(Engine::ComponentType<Lamp>& type) {
//           Engine::DI::Injection(type).Method(&Lamp::Construct);
//       }
//       void Construct(IPowerService& power);
//   };
//
// Several methods may be registered (pick one of an overload set with explicit parameter types:
// .Method<IFoo&>(&T::Construct)); each runs once per component, in registration order, with its
// reference parameters resolved from the container that instantiates the content. Overloads that
// take plain values (a level number, ...) are for code to call and are simply not registered.
// A component type that registers nothing costs the walk one cached lookup.

#include "engine/di/TypeKey.h"

#include "engine/core/ComponentRegistry.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Engine::DI {

struct InjectMethod {
    std::vector<TypeKey> Params;
    std::function<void(Component&, void* const* args)> Call;
};

// Stored in ComponentTypeInfo::Extensions under its own type.
struct InjectionInfo {
    std::vector<InjectMethod> Methods;
};

template <class T>
class Injection {
public:
    explicit Injection(ComponentType<T>& type) {
        std::shared_ptr<void>& slot = type.Info().Extensions[std::type_index(typeid(InjectionInfo))];
        if (!slot) {
            slot = std::make_shared<InjectionInfo>();
        }
        _info = static_cast<InjectionInfo*>(slot.get());
    }

    template <class... P>
    Injection& Method(void (T::*method)(P...)) {
        static_assert((std::is_lvalue_reference_v<P> && ...),
                      "injection parameters are references (T& or const T&) resolved from the container");
        InjectMethod m;
        m.Params = {KeyOf<std::remove_cvref_t<P>>()...};
        m.Call = [method](Component& c, void* const* args) {
            Invoke(static_cast<T&>(c), method, args, std::index_sequence_for<P...>{});
        };
        _info->Methods.push_back(std::move(m));
        return *this;
    }

private:
    template <class... P, std::size_t... I>
    static void Invoke(T& target, void (T::*method)(P...), void* const* args,
                       std::index_sequence<I...> /*order*/) {
        (void)args;  // unused for a method without parameters
        (target.*method)(*static_cast<std::remove_cvref_t<P>*>(args[I])...);
    }

    InjectionInfo* _info;
};

}  // namespace Engine::DI
