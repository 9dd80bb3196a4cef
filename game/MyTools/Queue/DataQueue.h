#pragma once
// One entry of a queue: the item and the index of the place it holds.

#include "MyTools/Queue/IItemQueue.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <utility>

namespace MyTools::Queue {

class DataQueue {
public:
    DataQueue(Engine::Ref<IItemQueue> item, std::int32_t indexPlace)
        : Item(std::move(item)), IndexPlace(indexPlace) {}

    Engine::Ref<IItemQueue> Item;
    std::int32_t IndexPlace = 0;
};

}  // namespace MyTools::Queue
