// The queue's books: reservations in place order, taking out the front and moving the rest up
// (one Move each, skipping busy places), an empty queue, a place authored busy, the only item.

#include "MyTools/Queue/QueueController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using MyTools::Queue::QueueController;

// Records where it is sent, in one log shared by every item.
class Walker final : public Engine::Component, public MyTools::Queue::IItemQueue {
public:
    // Keeps a reference to the log, not a copy, so the vector must outlive every call to Move.
    Walker(std::string name, std::vector<std::pair<std::string, Engine::Vec3>>& log)
        : _name(std::move(name)), _log(log) {}
    // Only records the order; the walker's transform stays where it is, so tests compare the log
    // and not positions.
    void Move(Engine::Vec3 position) override { _log.emplace_back(_name, position); }

private:
    std::string _name;
    std::vector<std::pair<std::string, Engine::Vec3>>& _log;
};

// Tw is declared first because the initializer of Queue already creates an object in it.
struct QueueWorld {
    Testing::TestWorld Tw;
    QueueController& Queue = Tw->CreateObject("Queue").AddComponent<QueueController>();
    std::vector<std::pair<std::string, Engine::Vec3>> Moves;

    // Places at x = 0, 1, 2, ...; busy as given.
    explicit QueueWorld(std::vector<bool> busy) {
        std::vector<QueueController::PositionQueue> places;
        for (std::size_t i = 0; i < busy.size(); ++i) {
            Engine::SceneObject& o = Tw->CreateObject("Place " + std::to_string(i));
            o.GetTransform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
            places.push_back({&o, busy[i]});
        }
        Queue.SetPlaces(std::move(places));
    }
    // Goes through the steps in the order the queue needs: reserve a place, walk to it, then
    // register under the reserved index. Nothing checks for an index of -1, so call it only while
    // a place is free.
    Walker& Join(const std::string& name) {
        Walker& w = Tw->CreateObject(name).AddComponent<Walker>(name, Moves);
        const auto [position, index] = Queue.GetFreePositionQueue();
        // This first walk lands in Moves too, which is why tests clear the log before they look at
        // the moving up.
        w.Move(position);
        Queue.AddInQueue(&w, index);
        return w;
    }
    std::vector<bool> Busy() const {
        std::vector<bool> out;
        for (const auto& p : Queue.Places()) {
            out.push_back(p.IsBusy);
        }
        return out;
    }
};

TEST(QueueController, ThreePlacesTakeThreeReservationsInOrderAndRefuseTheFourth) {
    QueueWorld w({false, false, false});
    for (int expected = 0; expected < 3; ++expected) {
        EXPECT_TRUE(w.Queue.HasQueuePlace());
        // The call itself marks the place busy, so three calls give 0, 1 and 2 although nobody has
        // joined.
        const auto [position, index] = w.Queue.GetFreePositionQueue();
        EXPECT_EQ(index, expected);
        EXPECT_EQ(position, Engine::Vec3(static_cast<float>(expected), 0, 0));
    }
    const auto [position, index] = w.Queue.GetFreePositionQueue();
    EXPECT_EQ(index, -1);
    // Place 0 also lies at the origin, so a caller can tell a refusal only by the index -1, not by
    // the position.
    EXPECT_EQ(position, Engine::Vec3(0.0f));
    EXPECT_FALSE(w.Queue.HasQueuePlace());
}

TEST(QueueController, TakingOutTheFrontMovesEachOneBehindItUpOnePlace) {
    QueueWorld w({false, false, false});
    w.Join("A");
    w.Join("B");
    w.Join("C");
    w.Moves.clear();
    const auto front = w.Queue.GetItem();
    ASSERT_TRUE(front.has_value());
    EXPECT_EQ(front->IndexPlace, 0);
    // B goes from place 1 to 0 and C from 2 to 1, front first. A, already taken out, gets no Move.
    const std::vector<std::pair<std::string, Engine::Vec3>> expected = {{"B", {0, 0, 0}}, {"C", {1, 0, 0}}};
    EXPECT_EQ(w.Moves, expected);
    EXPECT_EQ(w.Busy(), (std::vector<bool>{true, true, false}));
    ASSERT_EQ(w.Queue.Items().size(), 2u);
    EXPECT_EQ(w.Queue.Items()[0].IndexPlace, 0);
    EXPECT_EQ(w.Queue.Items()[1].IndexPlace, 1);
    // Asking reserves the place, so this check has to come after the one on the busy flags.
    EXPECT_EQ(w.Queue.GetFreePositionQueue().second, 2) << "the last place is free again";
}

TEST(QueueController, AnEmptyQueueGivesNothingAndTheOnlyItemLeavesAlone) {
    QueueWorld w({false, false});
    EXPECT_FALSE(w.Queue.GetItem().has_value());
    // Taking from an empty queue must not touch the flags either.
    EXPECT_EQ(w.Busy(), (std::vector<bool>{false, false}));
    w.Join("A");
    w.Moves.clear();
    const auto only = w.Queue.GetItem();
    ASSERT_TRUE(only.has_value());
    EXPECT_TRUE(w.Moves.empty()) << "nobody to send";
    // With nobody to move up, the place of the item that left is simply freed.
    EXPECT_EQ(w.Busy(), (std::vector<bool>{false, false}));
    EXPECT_TRUE(w.Queue.Items().empty());
}

TEST(QueueController, APlaceAuthoredBusyIsNeverReservedAndMovingUpSkipsIt) {
    QueueWorld w({false, true, false, false});
    w.Join("A");
    w.Join("B");
    w.Join("C");
    // Place 1 is busy from the start, so A, B and C get places 0, 2 and 3.
    EXPECT_EQ(w.Queue.Items()[1].IndexPlace, 2);
    EXPECT_EQ(w.Queue.Items()[2].IndexPlace, 3);
    w.Moves.clear();
    w.Queue.GetItem();
    // B moves from 2 to 0, which frees 2 for C coming from 3. Place 1 is passed over and stays
    // busy, and 3 is the one left free.
    const std::vector<std::pair<std::string, Engine::Vec3>> expected = {{"B", {0, 0, 0}}, {"C", {2, 0, 0}}};
    EXPECT_EQ(w.Moves, expected);
    EXPECT_EQ(w.Busy(), (std::vector<bool>{true, true, true, false}));
}

}  // namespace
