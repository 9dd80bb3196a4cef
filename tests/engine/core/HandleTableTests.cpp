// The process-wide handle table behind Ref: slots handed out by several threads at once, freed on
// other threads and by threads that end.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Objects = std::vector<std::unique_ptr<Engine::SceneObject>>;

// More than a thread keeps for itself, so that slots go to and come from the table in batches.
constexpr int PerThread = 1000;

Objects Make(int count) {
    Objects out;
    for (int i = 0; i < count; ++i) {
        out.push_back(Engine::World::CreateDetached("O"));
    }
    return out;
}

TEST(HandleTable, ThreadsGetDistinctSlotsAndFreedSlotsNeverReadAliveAgain) {
    const std::size_t before = Engine::Internal::LiveTrackableCount();
    std::vector<Objects> made(4);
    {
        std::vector<std::thread> threads;
        for (auto& objects : made) {
            threads.emplace_back([&objects] { objects = Make(PerThread); });
        }
        for (auto& t : threads) {
            t.join();  // the threads end holding slots of their own: they hand them back
        }
    }
    std::vector<std::uint32_t> indices;
    std::vector<Engine::Ref<Engine::SceneObject>> freed;
    for (auto& objects : made) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            indices.push_back(objects[i]->GetHandle().Index);
            if (i % 2 == 0) {
                freed.emplace_back(objects[i].get());
            }
        }
    }
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ(std::adjacent_find(indices.begin(), indices.end()), indices.end())
        << "a slot was handed out twice";
    EXPECT_EQ(Engine::Internal::LiveTrackableCount(), before + 4 * PerThread);

    // Half freed on a thread of their own, then as many made again here: the slots come back with a
    // new generation, so the references to the freed objects stay empty.
    std::thread([&] {
        for (auto& objects : made) {
            for (std::size_t i = 0; i < objects.size(); i += 2) {
                objects[i].reset();
            }
        }
    }).join();
    const Objects again = Make(4 * PerThread);
    EXPECT_TRUE(
        std::none_of(freed.begin(), freed.end(), [](const auto& ref) { return ref.Get() != nullptr; }));
    for (auto& objects : made) {
        for (std::size_t i = 1; i < objects.size(); i += 2) {
            EXPECT_EQ(Engine::Ref<Engine::SceneObject>(objects[i].get()).Get(), objects[i].get());
        }
    }
    made.clear();
    EXPECT_EQ(Engine::Internal::LiveTrackableCount(), before + again.size());
}

}  // namespace
