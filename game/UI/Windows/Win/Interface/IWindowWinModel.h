#pragma once

#include "UI/Windows/Win/Interface/IWindowWinAdapter.h"

#include <memory>

namespace UI::Windows::Win::Interface {

// What stands behind the win window (the level's controller).
class IWindowWinModel {
public:
    virtual ~IWindowWinModel() = default;
    virtual void SetWindowAdapter(std::shared_ptr<IWindowWinAdapter> adapter) = 0;
    virtual void WindowShowed() = 0;
    virtual void WindowClosed() = 0;
    virtual void ClickNextButton() = 0;
};

}  // namespace UI::Windows::Win::Interface
