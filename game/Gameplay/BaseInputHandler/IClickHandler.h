#pragma once

namespace Gameplay::BaseInputHandler {

// Anything a tap can click.
class IClickHandler {
public:
    virtual ~IClickHandler() = default;
    virtual void ClickHandler() = 0;
};

}  // namespace Gameplay::BaseInputHandler
