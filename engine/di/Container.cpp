/*
 * Keeps one slot per bound type and turns requests into shared objects, made on first need. A
 * request climbs from a container through its parents to the first slot with a binding, which
 * returns its stored object or runs the recorded create function, and that function may send
 * further requests along the same BuildChain. Component trees are handled in two passes: every
 * argument is resolved into an InjectionPlan, then the injection methods are called. Life runs one
 * way through Open, Disposing, Disposed, Freeing and TornDown. Bindings are accepted only while
 * Open and before Build, but requests are served until TornDown.
 */
#include "engine/di/Container.h"

#include "engine/di/IDisposable.h"
#include "engine/di/Injection.h"
#include "engine/di/MonoInstaller.h"
#include "engine/di/internal/Binding.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

namespace Engine::DI {

using Internal::Binding;
using Internal::BuildChain;

namespace {

// The concrete type is known only once the binding is finished; until then the first contract
// stands in, and Bind guarantees there is one.
std::string NameOf(const Binding& b) {
    return TypeName(b.Concrete != nullptr ? *b.Concrete : *b.Contracts[0].Info);
}

std::string BoundBySource(const std::string& source) {
    return source.empty() ? std::string() : " (bound by " + source + ")";
}

// Clears a flag or a label when the scope ends, also on the way out of an exception.
template <class F>
struct OnExit {
    F Fn;
    ~OnExit() { Fn(); }
};
// Lets OnExit name{lambda} deduce the lambda's type, which an aggregate cannot do without a guide
// before C++20.
template <class F>
OnExit(F) -> OnExit<F>;

}  // namespace

// The resolved arguments of a whole tree, held in one flat list. With two methods taking 2 and 1
// parameters, Args has 3 entries and the calls start at 0 and 2.
struct Container::InjectionPlan {
    struct Call {
        Component* Target;
        const InjectMethod* Method;
        // An index, not a pointer, because Args may reallocate while the plan is still growing.
        std::size_t FirstArg;
    };
    std::vector<Call> Calls;
    std::vector<void*> Args;
};

// A child takes its parent's world unless given its own. It also binds itself, so a request for
// Container is answered by the container asked, not by its parent.
Container::Container(std::string name, Container* parent, World* world)
    : _name(std::move(name)), _parent(parent), _world(world) {
    if (_parent != nullptr) {
        assert(!_parent->IsTornDown() && "a child container needs a live parent");
        // The parent holds a plain pointer without ownership; TearDown takes it off this list
        // again.
        _parent->_children.push_back(this);
        if (_world == nullptr) {
            _world = _parent->_world;
        }
    }
    // The container itself is resolvable: the level factory, for one, takes the container that made it.
    Bind<Container>().FromInstance(*this);
}

Container::~Container() {
    TearDown();
}

// --- Bindings ---------------------------------------------------------------------------------

Binding& Container::AddBinding(std::vector<TypeKey> contracts) {
    const std::string first = TypeName(*contracts[0].Info);
    if (_state != State::Open) {
        throw BindError("cannot bind " + first + ": container '" + _name + "' is torn down");
    }
    if (_built) {
        throw BindError("cannot bind " + first + ": container '" + _name +
                        "' is already built; add bindings in an installer");
    }
    // All contracts are checked before any slot changes, so a refused binding leaves the container
    // as it was.
    for (std::size_t i = 0; i < contracts.size(); ++i) {
        const TypeKey& key = contracts[i];
        const bool repeated =
            std::any_of(contracts.begin(), contracts.begin() + static_cast<std::ptrdiff_t>(i),
                        [&](const TypeKey& k) { return k.Id == key.Id; });
        // Only this container's slots are looked at: a child may bind a type its parent also
        // binds, and then hides it.
        const Binding* earlier = key.Id < _slots.size() ? _slots[key.Id].Binding : nullptr;
        // The disposable contract is the one type many bindings share: it is how they all hear of
        // the tear-down. Asking for it alone is then ambiguous (see ResolveIn).
        if (key.Id == TypeIdOf<IDisposable>() && !repeated) {
            continue;
        }
        if (repeated || earlier != nullptr) {
            std::string detail;
            if (earlier != nullptr && (!earlier->Source.empty() || !_source.empty())) {
                detail = " (first by " + (earlier->Source.empty() ? std::string("code") : earlier->Source) +
                         ", again by " + (_source.empty() ? std::string("code") : _source) + ")";
            }
            throw BindError(TypeName(*key.Info) + " is bound twice in container '" + _name + "'" + detail);
        }
    }
    auto binding = std::make_unique<Binding>();
    binding->Owner = this;
    binding->Contracts = std::move(contracts);
    binding->Source = _source;
    for (const TypeKey& key : binding->Contracts) {
        // Slots are indexed directly by type id, so a binding with id 7 in a container of 3 slots
        // grows the list to 8.
        if (key.Id >= _slots.size()) {
            _slots.resize(key.Id + 1);
        }
        Slot& slot = _slots[key.Id];
        // Only the disposable contract can get past a count of 1 here, since the check above
        // throws for any other type already bound.
        if (++slot.Count == 1) {
            slot.Binding = binding.get();
        } else {
            slot.Object = nullptr;  // no longer one answer: requests take the slow path and fail
        }
    }
    // Bindings are held by pointer, so the reference given to the builder and the pointers in the
    // slots stay valid as this list grows.
    _bindings.push_back(std::move(binding));
    return *_bindings.back();
}

bool Container::IsFinished(const Binding& binding) const {
    return binding.Complete;
}

void Container::EnsureUnfinished(const Binding& binding, const std::type_info& contract) const {
    if (binding.Complete) {
        throw BindError("the binding of " + TypeName(contract) + " is already finished" + BoundBy(binding));
    }
}

std::string Container::BoundBy(const Binding& binding) const {
    return BoundBySource(binding.Source);
}

// Only records how to make the object; Make runs the create function later. Casts must hold one
// entry per contract, in contract order, because Publish pairs them by index.
void Container::FinishAsClass(Binding& binding, const std::type_info& contract,
                              const std::type_info& concrete, Internal::CreateFn create,
                              std::vector<Internal::CastFn> casts) {
    EnsureUnfinished(binding, contract);
    binding.Complete = true;
    binding.Concrete = &concrete;
    binding.Create = create;
    binding.Casts = std::move(casts);
}

// The object exists already, so it is published at once and never enters _owned: tear-down may
// dispose it but does not free it.
void Container::FinishAsInstance(Binding& binding, const std::type_info& contract,
                                 const std::type_info* concrete, std::vector<void*> pointers) {
    EnsureUnfinished(binding, contract);
    binding.Complete = true;
    binding.IsInstance = true;
    binding.Concrete = concrete;
    binding.InstancePointers = std::move(pointers);
    Publish(binding, binding.InstancePointers);
}

void Container::MarkNonLazy(Binding& binding) {
    binding.NonLazy = true;
}

// Stores the object under each contract, pointers[i] belonging to Contracts[i], and signs it up
// for disposal. A type bound more than once gets no stored object, yet each disposable behind it
// is still listed.
void Container::Publish(Binding& binding, const std::vector<void*>& pointers) {
    const std::uint32_t disposableId = TypeIdOf<IDisposable>();
    for (std::size_t i = 0; i < binding.Contracts.size(); ++i) {
        Slot& slot = _slots[binding.Contracts[i].Id];
        if (slot.Count == 1) {
            slot.Object = pointers[i];
        }
        if (binding.Contracts[i].Id != disposableId) {
            continue;
        }
        auto* target = static_cast<IDisposable*>(pointers[i]);
        // One object bound through two bindings is listed once, so its Dispose is not called twice
        // from this list.
        const bool known = std::any_of(_disposables.begin(), _disposables.end(),
                                       [&](const Disposable& d) { return d.Target == target; });
        if (!known) {
            // A trackable object, such as a component, can die before the container does. Its
            // handle lets DisposeOwn notice that without touching the dead object.
            const auto* trackable = dynamic_cast<const Trackable*>(target);
            _disposables.push_back(
                {target, trackable != nullptr ? trackable->GetHandle() : Handle{}, trackable != nullptr});
        }
    }
}

void Container::Install(MonoInstaller& installer) {
    // Bindings added while the installer runs copy this label, which is how later errors can say
    // who bound them.
    _source = _world != nullptr ? _world->TypeNameOf(installer) : TypeName(typeid(installer));
    OnExit clear{[this] { _source.clear(); }};
    installer.InstallBindings(*this);
}

void Container::Build() {
    if (_built) {
        return;
    }
    // Every binding is checked before _built is set or anything is made, so a failure here still
    // leaves the container open for bindings.
    for (const auto& b : _bindings) {
        if (!b->Complete) {
            throw BindError("the binding of " + TypeName(*b->Contracts[0].Info) + " in container '" + _name +
                            "' was never finished: end it with To<C>(), AsSingle() or FromInstance(object)" +
                            BoundBySource(b->Source));
        }
    }
    _built = true;
    // By index: bindings cannot be added now, but keep the walk honest anyway.
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        Binding& b = *_bindings[i];
        // A filled slot means the object is there already, bound as an instance or made because an
        // earlier constructor asked for it.
        if (b.NonLazy && _slots[b.Contracts[0].Id].Object == nullptr) {
            BuildChain chain;
            Make(b, b.Contracts[0], chain);
        }
    }
}

// --- Requests ---------------------------------------------------------------------------------

const Container* Container::FindSlotOwner(std::uint32_t id) const {
    for (const Container* c = this; c != nullptr; c = c->_parent) {
        if (id < c->_slots.size() && c->_slots[id].Binding != nullptr) {
            return c;
        }
    }
    return nullptr;
}

void* Container::ResolveTop(TypeKey key) {
    BuildChain chain;
    return ResolveIn(key, chain);
}

// The nearest binding wins. The container holding it makes the object and passes itself to the
// create function, so a parent's object is not built with a child's bindings.
void* Container::ResolveIn(TypeKey key, BuildChain& chain) {
    for (Container* c = this; c != nullptr; c = c->_parent) {
        if (c->_state == State::TornDown) {
            throw ResolveError("cannot resolve " + TypeName(*key.Info) + ": container '" + c->_name +
                               "' is torn down");
        }
        if (key.Id < c->_slots.size() && c->_slots[key.Id].Binding != nullptr) {
            Slot& slot = c->_slots[key.Id];
            if (slot.Count > 1) {
                throw ResolveError(
                    TypeName(*key.Info) + " is bound " + std::to_string(slot.Count) +
                    " times in container '" + c->_name + "'" +
                    (chain.Building.empty() && chain.Injecting == nullptr ? "" : " (" + Where(chain) + ")") +
                    ": ask for one of the bound classes instead");
            }
            return slot.Object != nullptr ? slot.Object : c->Make(*slot.Binding, key, chain);
        }
    }
    const std::string where = Where(chain);
    throw ResolveError("no binding for " + TypeName(*key.Info) + (where.empty() ? "" : " " + where) +
                       " in container '" + _name + "'");
}

void* Container::Make(Binding& binding, TypeKey key, BuildChain& chain) {
    assert(binding.Owner == this && "a binding is made by the container that holds it");
    if (!binding.Complete || binding.Create == nullptr) {
        throw ResolveError("the binding of " + TypeName(*key.Info) + " in container '" + _name +
                           "' was never finished" + BoundBySource(binding.Source));
    }
    // The mark sits on the binding, not the chain, so a constructor that starts a new request with
    // a fresh chain is caught as well. The chain then lacks this binding, and the message names it
    // alone.
    if (binding.Building) {
        std::string cycle = "cycle: ";
        // Starts at the first visit and leaves out what led there: with X, A, B under construction
        // and A asked for again, the text is "cycle: A -> B -> A".
        auto first = std::find(chain.Building.begin(), chain.Building.end(), &binding);
        for (auto it = first; it != chain.Building.end(); ++it) {
            cycle += NameOf(**it) + " -> ";
        }
        throw ResolveError(cycle + NameOf(binding) + " in container '" + _name + "'");
    }
    binding.Building = true;
    chain.Building.push_back(&binding);
    std::shared_ptr<void> owned;
    {
        // Also runs when the constructor throws; a mark left behind would make the next request
        // report a cycle that does not exist.
        OnExit done{[&] {
            binding.Building = false;
            chain.Building.pop_back();
        }};
        owned = binding.Create(*this, chain);
    }
    void* concrete = owned.get();
    // Dependencies made by this container during Create were added before this object. TearDown
    // pops from the back, so an object goes before those it was built from.
    _owned.push_back(std::move(owned));
    std::vector<void*> pointers;
    pointers.reserve(binding.Casts.size());
    // Each contract needs its own pointer: with several base classes, the address of a base can
    // differ from that of the whole object.
    for (Internal::CastFn cast : binding.Casts) {
        pointers.push_back(cast(concrete));
    }
    Publish(binding, pointers);
    return _slots[key.Id].Object;
}

// Describes the request for error texts, outermost first, as in "while injecting Door on 'Gate' ->
// A -> B" or "while building A -> B". It is empty for a plain request from outside.
std::string Container::Where(const BuildChain& chain) const {
    std::string text;
    if (chain.Injecting != nullptr) {
        const Component& c = *chain.Injecting;
        text = "while injecting " + (_world != nullptr ? _world->TypeNameOf(c) : TypeName(typeid(c))) +
               " on '" + c.GetObject().Name() + "'";
    }
    for (const Binding* b : chain.Building) {
        text += text.empty() ? "while building " : " -> ";
        text += NameOf(*b);
    }
    return text;
}

// --- Content ----------------------------------------------------------------------------------

const InjectionInfo* Container::InjectionOf(const Component& component) {
    const std::type_info& type = typeid(component);
    // Content repeats itself (a scene is rows of the same things): the last type answers most lookups.
    if (&type == _lastInjectionType) {
        return _lastInjection;
    }
    if (auto it = _injectionCache.find(&type); it != _injectionCache.end()) {
        _lastInjectionType = &type;
        _lastInjection = it->second;
        return it->second;
    }
    assert(_world != nullptr &&
           "injection needs a container with a world: the world's registry knows the methods");
    const InjectionInfo* info = nullptr;
    if (const ComponentTypeInfo* registered = _world->Components().TypeOf(component)) {
        if (auto ext = registered->Extensions.find(typeid(InjectionInfo));
            ext != registered->Extensions.end()) {
            info = static_cast<const InjectionInfo*>(ext->second.get());
        }
    }
    // A null result is cached too, so types without injection methods are not looked up in the
    // registry again.
    _injectionCache.emplace(&type, info);
    _lastInjectionType = &type;
    _lastInjection = info;
    return info;
}

// Walks depth first, an object's components before its children, and calls no injection method. If
// a request throws, no component has been changed, though services made on the way stay in their
// containers.
void Container::PlanInjection(SceneObject& object, InjectionPlan& plan) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        const InjectionInfo* info = InjectionOf(c);
        if (info == nullptr) {
            continue;
        }
        BuildChain chain;
        chain.Injecting = &c;
        for (const InjectMethod& method : info->Methods) {
            const std::size_t first = plan.Args.size();
            for (const TypeKey& param : method.Params) {
                plan.Args.push_back(ResolveIn(param, chain));
            }
            plan.Calls.push_back({&c, &method, first});
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        PlanInjection(object.ChildAt(i), plan);
    }
}

void Container::RunInjection(const InjectionPlan& plan) {
    for (const InjectionPlan::Call& call : plan.Calls) {
        // A failing method is logged and the remaining calls still run. Only exceptions derived
        // from std::exception are held back.
        try {
            call.Method->Call(*call.Target, plan.Args.data() + call.FirstArg);
        } catch (const std::exception& e) {
            Log::Error("Exception in an injection method of {} on '{}': {}",
                       _world != nullptr ? _world->TypeNameOf(*call.Target) : TypeName(typeid(*call.Target)),
                       call.Target->GetObject().Name(), e.what());
        }
    }
}

void Container::InjectInto(SceneObject& root) {
    InjectionPlan plan;
    PlanInjection(root, plan);
    RunInjection(plan);
}

SceneObject& Container::Attach(std::unique_ptr<SceneObject> detached, Transform* parent) {
    assert(detached && !detached->IsAttached() && "Container::Attach takes a detached tree");
    assert(_world != nullptr && "Container::Attach needs a container with a world");
    InjectionPlan plan;
    PlanInjection(*detached, plan);  // may throw: then nothing has been attached
    // Passed as the step before the hooks, so Awake and OnEnable already find the injected values.
    return _world->Attach(std::move(detached), parent, nullptr, [&](SceneObject&) { RunInjection(plan); });
}

// --- Lifetime ---------------------------------------------------------------------------------

void Container::Dispose() {
    if (_state != State::Open) {
        return;
    }
    // Set before any disposer runs, so a disposer that calls Dispose again returns at once.
    _state = State::Disposing;
    for (std::size_t i = _children.size(); i-- > 0;) {
        // A child's disposer may tear down its siblings, which shortens this list; the index is
        // checked again before use.
        if (i < _children.size()) {
            _children[i]->Dispose();
        }
    }
    DisposeOwn();
    _state = State::Disposed;
}

void Container::DisposeOwn() {
    // Requests still work while disposing: a disposer may look things up. One made now that is
    // disposable is disposed too, before anything older.
    while (!_disposables.empty()) {
        // Copied and removed before the call, because Dispose may add to the list. With A and B
        // listed, if B's disposer causes C to be made, C is disposed next and A last.
        const Disposable d = _disposables.back();
        _disposables.pop_back();
        if (d.IsTracked && !d.Tracked.IsAlive()) {
            Log::Warn(
                "Container '{}': a disposable component was destroyed before its container; not disposed",
                _name);
            continue;
        }
        try {
            d.Target->Dispose();
        } catch (const std::exception& e) {
            Log::Error("Exception in Dispose while tearing down container '{}': {}", _name, e.what());
        }
    }
}

void Container::TearDown() {
    Dispose();
    if (_state != State::Disposed) {
        return;  // torn down already, or asked again by a disposer while disposing
    }
    _state = State::Freeing;
    // Ends because each child removes itself from this list at the close of its own TearDown.
    while (!_children.empty()) {
        _children.back()->TearDown();
    }
    // Made since the disposal (a request from a last hook): disposed before anything is freed.
    DisposeOwn();
    // Set before the objects are freed, so a destructor that still asks for something gets a
    // ResolveError, not a pointer to a freed service.
    _state = State::TornDown;
    for (Slot& slot : _slots) {
        slot = {};
    }
    // Popped one at a time to keep newest-first order, which clear() does not promise.
    while (!_owned.empty()) {
        _owned.pop_back();
    }
    _bindings.clear();
    _injectionCache.clear();
    _lastInjectionType = nullptr;
    _lastInjection = nullptr;
    if (_parent != nullptr) {
        std::erase(_parent->_children, this);
        _parent = nullptr;
    }
}

}  // namespace Engine::DI
