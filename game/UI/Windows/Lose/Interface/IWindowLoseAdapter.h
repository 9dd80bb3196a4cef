#pragma once

namespace UI::Windows::Lose::Interface {

// Connects the lose window to its model; it only forwards calls.
class IWindowLoseAdapter {
public:
    virtual ~IWindowLoseAdapter() = default;
    virtual void WindowShowed() = 0;
    virtual void WindowClosed() = 0;
    virtual void ClickRetryButton() = 0;
};

}  // namespace UI::Windows::Lose::Interface
