#pragma once
// Anything a queue can send to a place: it starts moving towards the point and returns at once.

#include "engine/core/Math.h"

namespace MyTools::Queue {

class IItemQueue {
public:
    virtual ~IItemQueue() = default;
    virtual void Move(Engine::Vec3 position) = 0;
};

}  // namespace MyTools::Queue
