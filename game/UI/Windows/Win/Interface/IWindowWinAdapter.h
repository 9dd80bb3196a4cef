#pragma once

#include <cstdint>

namespace UI::Windows::Win::Interface {

// Connects the win window to its model; it only forwards calls.
class IWindowWinAdapter {
public:
    virtual ~IWindowWinAdapter() = default;
    virtual void WindowShowed() = 0;
    virtual void WindowClosed() = 0;
    virtual void ClickNextButton() = 0;
    virtual void ShowAnimCoins(std::int32_t totalCount, std::int32_t countOnLevel) = 0;
    virtual void SetCoins(std::int32_t totalCount, std::int32_t countOnLevel) = 0;
};

}  // namespace UI::Windows::Win::Interface
