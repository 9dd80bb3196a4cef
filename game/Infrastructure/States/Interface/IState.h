#pragma once

#include "Infrastructure/States/Interface/IExitableState.h"

namespace Infrastructure::States::Interface {

// A state entered without data.
class IState : public IExitableState {
public:
    virtual void Enter() = 0;
};

}  // namespace Infrastructure::States::Interface
