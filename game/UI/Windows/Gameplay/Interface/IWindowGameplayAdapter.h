#pragma once

#include <cstdint>

namespace UI::Windows::Gameplay::Interface {

// Connects the gameplay window to its model; it only forwards calls.
class IWindowGameplayAdapter {
public:
    virtual ~IWindowGameplayAdapter() = default;
    virtual void WindowShowed() = 0;
    virtual void WindowClosed() = 0;
    virtual void ClickReloadButton() = 0;
    virtual void SetCurrentLevel(std::int32_t currentLevel) = 0;
};

}  // namespace UI::Windows::Gameplay::Interface
