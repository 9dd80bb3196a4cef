#pragma once
// Engine::Event<Args...>: a multicast event.
//
// Subscribers are called in subscription order. The list is an immutable snapshot swapped with an
// atomic compare-and-swap, so subscribing from several threads at once loses nobody, and a handler
// may subscribe or unsubscribe anyone (itself included) while the event is being raised: the raise
// in progress keeps walking the snapshot it started with.
//
// Identity: a member function subscribes as the pair (object, method) and unsubscribes by the same
// pair; any other callable gets a SubscriptionId back. Subscribing the same identity twice adds it
// twice; unsubscribing removes the most recent one.
//
// Every event without subscribers shares one empty list, so an event that nobody subscribes to, or
// whose last subscriber left, costs no allocation of its own.

#include "engine/core/AtomicSharedPtr.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace Engine {

using SubscriptionId = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : _list(Empty()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class C>
    void Subscribe(C* object, void (C::*method)(Args...)) {
        Entry e;
        e.Key = MakeKey(object, method);
        e.Call = [object, method](Args... args) { (object->*method)(args...); };
        Add(std::move(e));
    }

    template <class C>
    void Unsubscribe(C* object, void (C::*method)(Args...)) {
        Remove(MakeKey(object, method));
    }

    SubscriptionId Subscribe(Handler handler) {
        static std::atomic<SubscriptionId> next{1};
        Entry e;
        e.Key.Id = next.fetch_add(1);
        e.Call = std::move(handler);
        const SubscriptionId id = e.Key.Id;
        Add(std::move(e));
        return id;
    }

    void Unsubscribe(SubscriptionId id) {
        Identity k;
        k.Id = id;
        Remove(k);
    }

    // Calls every subscriber of the moment, in order.
    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = _list.load();
        for (const Entry& e : *snapshot) {
            e.Call(args...);
        }
    }

    bool HasSubscribers() const { return !_list.load()->empty(); }
    std::size_t SubscriberCount() const { return _list.load()->size(); }
    void Clear() { _list.store(Empty()); }

private:
    struct Identity {
        const void* Object = nullptr;
        unsigned char Method[2 * sizeof(void*)] = {};
        SubscriptionId Id = 0;
        bool operator==(const Identity& o) const {
            return Object == o.Object && Id == o.Id && std::memcmp(Method, o.Method, sizeof(Method)) == 0;
        }
    };
    struct Entry {
        Identity Key;
        Handler Call;
    };
    using List = std::vector<Entry>;

    static const std::shared_ptr<const List>& Empty() {
        static const std::shared_ptr<const List> empty = std::make_shared<const List>();
        return empty;
    }

    template <class C, class M>
    static Identity MakeKey(C* object, M method) {
        static_assert(sizeof(M) <= sizeof(Identity::Method), "member function pointer too large");
        Identity k;
        k.Object = object;
        std::memcpy(k.Method, &method, sizeof(M));
        return k;
    }

    void Add(Entry e) {
        std::shared_ptr<const List> current = _list.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            next->push_back(e);
            if (_list.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) {
                return;
            }
        }
    }

    void Remove(const Identity& k) {
        std::shared_ptr<const List> current = _list.load();
        for (;;) {
            // The most recent subscription of that identity; a list without it stays as it is.
            auto it = current->end();
            while (it != current->begin() && !(std::prev(it)->Key == k)) {
                --it;
            }
            if (it == current->begin()) {
                return;
            }
            const auto gone = std::prev(it);
            std::shared_ptr<const List> next = Empty();
            if (current->size() > 1) {
                auto rest = std::make_shared<List>();
                rest->reserve(current->size() - 1);
                rest->insert(rest->end(), current->begin(), gone);
                rest->insert(rest->end(), it, current->end());
                next = std::move(rest);
            }
            if (_list.compare_exchange_weak(current, std::move(next))) {
                return;
            }
        }
    }

    AtomicSharedPtr<const List> _list;
};

}  // namespace Engine
