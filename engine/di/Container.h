#pragma once
// Container: composes the game's object graph.
//
//   Bind<ISceneLoader>().To<SceneLoader>();                 // made on first request
//   Bind<GameStateMachine>().AsSingle().NonLazy();          // the class itself, made by Build()
//   Bind<ICoroutineRunnerWithDestroyEvent, IDisposable>().FromInstance(runner);  // not owned
//   Bind<IA, IB>().To<Both>();                              // one object under two contracts
//
// A class the container makes declares the constructor it wants called:
//   class SceneLoader : public ISceneLoader {
//   public:
//       using Inject = Engine::DI::Constructor<ICoroutineRunner&, LoadingCurtain&>;
//       SceneLoader(ICoroutineRunner& runner, LoadingCurtain& curtain);
//   };
// Each parameter is a reference resolved by its type from the container that holds the binding,
// in parameter order; Container& gives that container itself. A class without Inject is made with
// its default constructor.
//
// Rules:
// - Every binding holds one shared object. Two Bind calls make two objects, even of one class.
// - A type is bound at most once per container; a second Bind of it is a BindError. A child
//   container may bind a type its parent binds: requests to the child get the child's object.
//   The one exception is IDisposable, which any number of bindings may carry; a request for
//   IDisposable itself is then ambiguous and a ResolveError.
// - Requests match the bound type exactly: binding IFoo to Foo does not make Foo resolvable.
// - Build() makes the eager (NonLazy) bindings in binding order; Bind after Build is a BindError.
// - The container owns what it makes and frees it on TearDown in reverse order of making. Objects
//   bound with FromInstance are not owned and must outlive the container.
// - TearDown has two halves, which a shutdown runs apart (Dispose, then the scenes' last hooks,
//   then TearDown): Dispose calls Dispose on every distinct object bound under IDisposable, live
//   child containers first (newest first), then its own newest first, and frees nothing; the rest
//   frees the children, then what it owns.
// - Errors name the type and the chain being built: "no binding for IStaticDataService while
//   building GameStateMachine -> BootstrapState in container 'Project'", "cycle: A -> B -> A".
//
// Injection into content: InjectInto(root) calls the injection methods that each component type
// registered (see Injection.h) on every component of the tree, depth first, with arguments
// resolved from this container. Every argument of the whole tree is resolved before the first
// method runs, so a missing binding fails before any component has been touched.

#include "engine/di/ContainerError.h"
#include "engine/di/TypeKey.h"

#include "engine/core/Trackable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Engine {
class Component;
class SceneObject;
class Transform;
class World;
}  // namespace Engine

namespace Engine::DI {

class IDisposable;
class MonoInstaller;
struct InjectionInfo;
struct InjectMethod;

// The constructor signature a class declares for the container: using Inject = Constructor<A&, B&>.
template <class... Params>
struct Constructor {};

template <class... Contracts>
class BindingBuilder;

class Container;

namespace Internal {
struct Access;
struct Binding;     // the container's record of one binding
struct BuildChain;  // what is being built right now, for cycle checks and messages

// How a binding makes its concrete object, and how it sees that object as one of its contracts.
using CreateFn = std::shared_ptr<void> (*)(Container& container, BuildChain& chain);
using CastFn = void* (*)(void* concrete);
}  // namespace Internal

class Container {
public:
    // parent: where requests go that this container cannot serve (must outlive this one unless it
    // is torn down first, which tears this one down too). world: needed to inject into content.
    explicit Container(std::string name = "Container", Container* parent = nullptr, World* world = nullptr);
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    const std::string& Name() const { return _name; }
    Container* Parent() const { return _parent; }
    World* GetWorld() const { return _world; }

    // --- Bindings -----------------------------------------------------------------------------
    // Starts a binding of one or more contract types; finish it with To<C>(), AsSingle() or
    // FromInstance(object). Throws BindError if a contract is already bound here.
    template <class... Contracts>
    BindingBuilder<Contracts...> Bind();

    // Runs an installer's InstallBindings on this container; its bindings are labelled with the
    // installer's type for messages.
    void Install(MonoInstaller& installer);

    // Makes the eager bindings, in binding order. Throws BindError for an unfinished binding and
    // whatever resolving throws. Call once, after every installer has run.
    void Build();
    bool IsBuilt() const { return _built; }

    // True if T is bound here or in a parent.
    template <class T>
    bool HasBinding() const {
        return FindSlotOwner(TypeIdOf<std::remove_cvref_t<T>>()) != nullptr;
    }

    // --- Requests -----------------------------------------------------------------------------
    // The shared object bound as T here or in a parent, made now if it was not yet. Throws
    // ResolveError if T is not bound, or for a cycle or a missing dependency while making it.
    template <class T>
    T& Resolve() {
        using U = std::remove_cvref_t<T>;
        const std::uint32_t id = TypeIdOf<U>();
        if (id < _slots.size() && _slots[id].Object != nullptr) {
            return *static_cast<U*>(_slots[id].Object);
        }
        return *static_cast<U*>(ResolveTop(KeyOf<U>()));
    }
    // As Resolve, but nullptr when T is bound nowhere (other failures still throw).
    template <class T>
    T* TryResolve() {
        if (!HasBinding<T>()) {
            return nullptr;
        }
        return &Resolve<T>();
    }

    // --- Content ------------------------------------------------------------------------------
    // Calls every component's registered injection methods in the tree under root, depth first.
    // Throws ResolveError (before any method runs) if an argument cannot be resolved. An exception
    // thrown by an injection method itself is logged and the walk goes on.
    void InjectInto(SceneObject& root);
    // Puts a detached tree into the world under parent (or as a root of the active scene) with
    // injection before any creation hook: the instantiation path for templates. On a ResolveError
    // nothing is attached and the tree is freed.
    SceneObject& Attach(std::unique_ptr<SceneObject> detached, Transform* parent = nullptr);

    // --- Lifetime -----------------------------------------------------------------------------
    // Disposes what the children and then this container bound as disposable; everything stays
    // alive and requests still work. Idempotent.
    void Dispose();
    // Disposes (if not yet), then frees the children and what this container made. Idempotent;
    // the destructor calls it.
    void TearDown();
    bool IsTornDown() const { return _state == State::TornDown; }

private:
    template <class... Contracts>
    friend class BindingBuilder;
    friend struct Internal::Access;

    struct Slot {
        void* Object = nullptr;                // the bound object seen as the slot's type, once it exists
        Internal::Binding* Binding = nullptr;  // the first binding of the type
        std::uint32_t Count = 0;               // more than one only for IDisposable
    };
    struct Disposable {
        IDisposable* Target;
        Handle Tracked;  // a component's handle, so a destroyed one is skipped
        bool IsTracked;
    };
    struct InjectionPlan;

    Internal::Binding& AddBinding(std::vector<TypeKey> contracts);
    // What BindingBuilder does to the binding it finishes; each throws BindError, naming contract,
    // when the binding is finished already.
    bool IsFinished(const Internal::Binding& binding) const;
    void EnsureUnfinished(const Internal::Binding& binding, const std::type_info& contract) const;
    void FinishAsClass(Internal::Binding& binding, const std::type_info& contract,
                       const std::type_info& concrete, Internal::CreateFn create,
                       std::vector<Internal::CastFn> casts);
    void FinishAsInstance(Internal::Binding& binding, const std::type_info& contract,
                          const std::type_info* concrete, std::vector<void*> pointers);
    void MarkNonLazy(Internal::Binding& binding);
    // " (bound by Installer)", or nothing when no installer added the binding.
    std::string BoundBy(const Internal::Binding& binding) const;
    const Container* FindSlotOwner(std::uint32_t id) const;
    void* ResolveTop(TypeKey key);
    void* ResolveIn(TypeKey key, Internal::BuildChain& chain);
    void* Make(Internal::Binding& binding, TypeKey key, Internal::BuildChain& chain);
    void Publish(Internal::Binding& binding, const std::vector<void*>& pointers);
    const InjectionInfo* InjectionOf(const Component& component);
    void PlanInjection(SceneObject& object, InjectionPlan& plan);
    void RunInjection(const InjectionPlan& plan);
    void DisposeOwn();
    std::string Where(const Internal::BuildChain& chain) const;

    std::string _name;
    Container* _parent;
    World* _world;
    std::vector<Container*> _children;
    std::vector<Slot> _slots;  // indexed by type id
    std::vector<std::unique_ptr<Internal::Binding>> _bindings;
    std::vector<std::shared_ptr<void>> _owned;  // in order of making
    std::vector<Disposable> _disposables;       // in order of becoming live
    std::unordered_map<const std::type_info*, const InjectionInfo*> _injectionCache;
    const std::type_info* _lastInjectionType = nullptr;
    const InjectionInfo* _lastInjection = nullptr;
    std::string _source;  // the installer running now
    bool _built = false;
    enum class State { Open, Disposing, Disposed, Freeing, TornDown } _state = State::Open;
};

namespace Internal {

// The container's own doorway for the templates below.
struct Access {
    static void* ResolveIn(Container& c, TypeKey key, BuildChain& chain) { return c.ResolveIn(key, chain); }
};

template <class P>
std::remove_reference_t<P>& ResolveParam(Container& c, BuildChain& chain) {
    static_assert(std::is_lvalue_reference_v<P>,
                  "injected parameters are references (T& or const T&): the container owns what it makes");
    using U = std::remove_cvref_t<P>;
    return *static_cast<U*>(Access::ResolveIn(c, KeyOf<U>(), chain));
}

template <class C, class... P>
std::shared_ptr<void> CreateWith(Container& c, BuildChain& chain, Constructor<P...>* /*signature*/) {
    static_assert(std::is_constructible_v<C, P...>,
                  "the declared Inject signature does not match a constructor");
    // A braced list resolves left to right: dependencies are made in parameter order.
    std::tuple<P...> args{ResolveParam<P>(c, chain)...};
    return std::apply([](auto&... a) { return std::shared_ptr<void>(std::make_unique<C>(a...)); }, args);
}

template <class C>
std::shared_ptr<void> Create(Container& c, BuildChain& chain) {
    if constexpr (requires { typename C::Inject; }) {
        return CreateWith<C>(c, chain, static_cast<typename C::Inject*>(nullptr));
    } else {
        static_assert(std::is_default_constructible_v<C>,
                      "declare the constructor to inject: using Inject = Engine::DI::Constructor<A&, B&>;");
        return std::shared_ptr<void>(std::make_unique<C>());
    }
}

}  // namespace Internal

}  // namespace Engine::DI

#include "engine/di/BindingBuilder.h"
