#pragma once

namespace Infrastructure::States::Interface {

// Every state can be left; the machine stores and exits states only through this.
class IExitableState {
public:
    virtual ~IExitableState() = default;
    virtual void Exit() = 0;
};

}  // namespace Infrastructure::States::Interface
