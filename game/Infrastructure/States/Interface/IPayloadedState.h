#pragma once

#include "Infrastructure/States/Interface/IExitableState.h"

namespace Infrastructure::States::Interface {

// A state that needs one value to start.
template <class TPayload>
class IPayloadedState : public IExitableState {
public:
    virtual void Enter(TPayload payload) = 0;
};

}  // namespace Infrastructure::States::Interface
