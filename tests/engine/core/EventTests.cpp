// Engine::Event: order, identity, changes while raising, many threads subscribing at once.

#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Packs receiver and value into one number, so a single vector shows who was called, with what and
// in which order: Id 2 raised with 5 gives 205.
struct Listener {
    std::vector<int>* Out = nullptr;
    int Id = 0;
    void OnRaised(int v) { Out->push_back(Id * 100 + v); }
};

TEST(Event, RaisesInSubscriptionOrderAndUnsubscribesByIdentity) {
    Engine::Event<int> ev;
    std::vector<int> out;
    Listener a{&out, 1};
    Listener b{&out, 2};
    ev.Subscribe(&a, &Listener::OnRaised);
    ev.Subscribe(&b, &Listener::OnRaised);
    // A lambda has no object and method to be found by, so the returned id is what unsubscribes it
    // later.
    const Engine::SubscriptionId lambda = ev.Subscribe([&](int v) { out.push_back(v); });
    ev.Raise(5);
    EXPECT_EQ(out, (std::vector<int>{105, 205, 5}));

    out.clear();
    ev.Unsubscribe(&a, &Listener::OnRaised);
    ev.Unsubscribe(lambda);
    ev.Unsubscribe(&a, &Listener::OnRaised);  // not subscribed any more: nothing happens
    ev.Raise(6);
    EXPECT_EQ(out, (std::vector<int>{206}));
    EXPECT_EQ(ev.SubscriberCount(), 1u);

    // The same identity twice: unsubscribing takes the most recent one.
    out.clear();
    ev.Subscribe(&a, &Listener::OnRaised);
    ev.Subscribe(&b, &Listener::OnRaised);
    // The subscribers are b, a, b at this point. Dropping the latest b leaves b, a, hence 207
    // before 107; dropping the first would give 107, 207.
    ev.Unsubscribe(&b, &Listener::OnRaised);
    ev.Raise(7);
    EXPECT_EQ(out, (std::vector<int>{207, 107}));

    // Emptied, it takes subscribers again.
    ev.Unsubscribe(&a, &Listener::OnRaised);
    ev.Unsubscribe(&b, &Listener::OnRaised);
    EXPECT_FALSE(ev.HasSubscribers());
    ev.Subscribe(&a, &Listener::OnRaised);
    out.clear();
    ev.Raise(8);
    EXPECT_EQ(out, (std::vector<int>{108}));
}

TEST(Event, AHandlerMayUnsubscribeWhileTheEventIsRaised) {
    Engine::Event<> ev;
    int first = 0;
    int second = 0;
    // Declared ahead of the lambda, which captures it by reference and reads the real id once
    // Subscribe has returned and the event is raised.
    Engine::SubscriptionId self = 0;
    self = ev.Subscribe([&] {
        ++first;
        ev.Unsubscribe(self);
    });
    ev.Subscribe([&] { ++second; });
    ev.Raise();
    ev.Raise();
    // The first raise calls both handlers and the second only the remaining one, so the counts are
    // 1 and 2.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2) << "the raise in progress still reaches everyone of its snapshot";
}

TEST(Event, SubscribersAddedFromManyThreadsAreAllKept) {
    Engine::Event<> ev;
    std::atomic<int> calls{0};
    constexpr int Threads = 8;
    constexpr int PerThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < PerThread; ++i) {
                ev.Subscribe([&] { calls.fetch_add(1); });
            }
        });
    }
    // Joining first means that no Subscribe is still running when the subscribers are counted and
    // raised.
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(ev.SubscriberCount(), static_cast<std::size_t>(Threads * PerThread));
    ev.Raise();
    EXPECT_EQ(calls.load(), Threads * PerThread);
}

}  // namespace
