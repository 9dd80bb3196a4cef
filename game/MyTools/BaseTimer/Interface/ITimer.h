#pragma once
// A timer that can be started and stopped.

namespace MyTools::BaseTimer::Interface {

class ITimer {
public:
    virtual ~ITimer() = default;
    virtual void StartTimer() = 0;
    virtual void StopTimer() = 0;
};

}  // namespace MyTools::BaseTimer::Interface
