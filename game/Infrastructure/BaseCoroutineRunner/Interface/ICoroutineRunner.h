#pragma once

#include "engine/core/Routine.h"

namespace Infrastructure::BaseCoroutineRunner::Interface {

// Runs routines that span frames on behalf of plain objects.
class ICoroutineRunner {
public:
    virtual ~ICoroutineRunner() = default;
    virtual Engine::RoutineHandle StartCoroutine(Engine::Routine routine) = 0;
    virtual void StopCoroutine(Engine::RoutineHandle handle) = 0;
};

}  // namespace Infrastructure::BaseCoroutineRunner::Interface
