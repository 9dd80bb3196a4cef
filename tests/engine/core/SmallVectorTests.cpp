// Engine::SmallVector: inline elements, growth to the heap, and removal in std::vector's order
// (scene objects are freed in it, and the order objects are freed in is the order later ones get
// their handles).

#include "engine/core/SmallVector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Writes its value to a shared log when it is destroyed holding one.
struct Logged {
    Logged(int value, std::vector<int>* log) : Value(std::make_unique<int>(value)), Log(log) {}
    // Moving empties the source's pointer, so destroying the source logs nothing. Growth can
    // therefore move elements without leaving a trace in the log.
    Logged(Logged&&) = default;
    // Logs the value being overwritten before taking the new one. Erasing shifts later elements
    // down by assignment, and a defaulted operator would free the old values unrecorded.
    Logged& operator=(Logged&& other) noexcept {
        Drop();
        Value = std::move(other.Value);
        Log = other.Log;
        return *this;
    }
    ~Logged() { Drop(); }
    void Drop() {
        if (Value) {
            Log->push_back(*Value);
            Value.reset();
        }
    }
    std::unique_ptr<int> Value;
    std::vector<int>* Log;
};

template <class List>
std::vector<int> Values(const List& list) {
    std::vector<int> out;
    for (const Logged& l : list) {
        out.push_back(*l.Value);
    }
    return out;
}

TEST(SmallVector, KeepsItsFirstElementsInlineAndGrowsOntoTheHeapInOrder) {
    std::vector<int> freed;
    {
        Engine::SmallVector<Logged, 2> list;
        list.emplace_back(0, &freed);
        list.emplace_back(1, &freed);
        EXPECT_EQ(list.capacity(), 2u);
        const Logged* inlineFirst = list.begin();
        // Seven elements in all, against room for two inline, so the list has to leave its inline
        // storage.
        for (int i = 2; i < 7; ++i) {
            list.emplace_back(i, &freed);
        }
        EXPECT_NE(list.begin(), inlineFirst) << "moved to the heap";
        EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
        EXPECT_TRUE(freed.empty()) << "growing moves, it frees nothing";
        list.pop_back();
        EXPECT_EQ(freed, (std::vector<int>{6}));
    }
    EXPECT_EQ(freed, (std::vector<int>{6, 5, 4, 3, 2, 1, 0})) << "the rest from the end";
}

TEST(SmallVector, EraseAndEraseIfFreeInTheOrderStdVectorDoes) {
    auto fill = [](auto& list, std::vector<int>* log) {
        for (int i = 0; i < 9; ++i) {
            list.emplace_back(i, log);
        }
    };
    // Matches 4 as well as the odd values, which gives two neighbours to remove in a row. After
    // index 2 is erased, 0 1 3 4 5 6 7 8 remain; five match and 0 6 8 stay.
    auto odd = [](const Logged& l) { return *l.Value % 2 == 1 || *l.Value == 4; };
    // Both logs are declared before the lists, whose destructors still write to them.
    std::vector<int> expected;
    std::vector<int> freed;
    std::vector<Logged> reference;
    Engine::SmallVector<Logged, 4> list;
    fill(reference, &expected);
    fill(list, &freed);

    reference.erase(reference.begin() + 2);
    list.erase(list.begin() + 2);
    std::erase_if(reference, odd);
    EXPECT_EQ(list.EraseIf(odd), 5u);
    EXPECT_EQ(Values(list), Values(reference));
    EXPECT_EQ(freed, expected);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 6, 8}));
}

}  // namespace
