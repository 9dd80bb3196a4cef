#pragma once
// BindingBuilder: the second half of Container::Bind<Contracts...>(). Exactly one of To<C>(),
// AsSingle() or FromInstance(object) finishes the binding; Build() refuses unfinished ones.

#include "engine/di/Container.h"

#include <type_traits>

namespace Engine::DI {

template <class... Contracts>
class BindingBuilder {
public:
    BindingBuilder(Container& container, Internal::Binding& binding)
        : _container(&container), _binding(&binding) {}

    // Made by the container on first request (or by Build() if NonLazy), from C's declared
    // constructor. One C serves every contract of this binding.
    template <class C>
    BindingBuilder& To() {
        static_assert((std::is_base_of_v<Contracts, C> && ...),
                      "To<C>(): C must be or derive from every bound type");
        static_assert(!std::is_abstract_v<C>, "To<C>(): C must be a concrete class");
        _container->FinishAsClass(
            *_binding, FirstContract(), typeid(C), &Internal::Create<C>,
            {+[](void* concrete) -> void* { return static_cast<Contracts*>(static_cast<C*>(concrete)); }...});
        return *this;
    }

    // A class bound as itself: Bind<BootstrapState>().AsSingle(). After To<C>() it only says at
    // the call site what every binding is anyway: one shared object.
    BindingBuilder& AsSingle() {
        if (_container->IsFinished(*_binding)) {
            return *this;
        }
        if constexpr (sizeof...(Contracts) == 1 && (!std::is_abstract_v<Contracts> && ...)) {
            return To<Contracts...>();
        } else {
            throw BindError("AsSingle() cannot bind " + TypeName(FirstContract()) +
                            " to itself: name the class with To<C>() first" + _container->BoundBy(*_binding));
        }
    }

    // An object that already exists, served as every contract. It is not owned and must outlive
    // the container. A null object, or one that is not one of the contracts, is a BindError.
    template <class U>
    BindingBuilder& FromInstance(U& object) {
        _container->EnsureUnfinished(*_binding, FirstContract());
        std::vector<void*> pointers{CastInstance<Contracts>(object)...};
        _container->FinishAsInstance(*_binding, FirstContract(), DynamicTypeOf(object), std::move(pointers));
        return *this;
    }
    template <class U>
    BindingBuilder& FromInstance(U* object) {
        if (object == nullptr) {
            throw BindError("cannot bind " + TypeName(FirstContract()) +
                            " to an instance: the instance is missing (null)" +
                            _container->BoundBy(*_binding));
        }
        return FromInstance(*object);
    }

    // Made by Container::Build(), in binding order, instead of on first request.
    BindingBuilder& NonLazy() {
        _container->MarkNonLazy(*_binding);
        return *this;
    }

private:
    static const std::type_info& FirstContract() {
        return typeid(std::tuple_element_t<0, std::tuple<Contracts...>>);
    }

    template <class U>
    static const std::type_info* DynamicTypeOf(U& object) {
        if constexpr (std::is_polymorphic_v<U>) {
            return &typeid(object);
        } else {
            return &typeid(U);
        }
    }

    template <class I, class U>
    void* CastInstance(U& object) {
        if constexpr (std::is_convertible_v<U*, I*>) {
            return static_cast<I*>(&object);
        } else {
            static_assert(std::is_polymorphic_v<U> && std::is_polymorphic_v<I>,
                          "FromInstance: the object is not one of the bound types");
            if (I* p = dynamic_cast<I*>(&object)) {
                return p;
            }
            throw BindError("cannot bind " + TypeName(typeid(object)) + " as " + TypeName(typeid(I)) +
                            ": it is not one" + _container->BoundBy(*_binding));
        }
    }

    Container* _container;
    Internal::Binding* _binding;
};

template <class... Contracts>
BindingBuilder<Contracts...> Container::Bind() {
    static_assert(sizeof...(Contracts) > 0, "Bind needs at least one type");
    static_assert((!std::is_reference_v<Contracts> && ...) && (!std::is_const_v<Contracts> && ...),
                  "bind plain types: Bind<IFoo>(), not Bind<IFoo&>()");
    Internal::Binding& binding = AddBinding({KeyOf<Contracts>()...});
    return BindingBuilder<Contracts...>(*this, binding);
}

}  // namespace Engine::DI
