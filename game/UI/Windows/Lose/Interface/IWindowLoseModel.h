#pragma once

#include "UI/Windows/Lose/Interface/IWindowLoseAdapter.h"

#include <memory>

namespace UI::Windows::Lose::Interface {

// What stands behind the lose window (the level's controller).
class IWindowLoseModel {
public:
    virtual ~IWindowLoseModel() = default;
    virtual void SetWindowAdapter(std::shared_ptr<IWindowLoseAdapter> adapter) = 0;
    virtual void WindowShowed() = 0;
    virtual void WindowClosed() = 0;
    virtual void ClickRetryButton() = 0;
};

}  // namespace UI::Windows::Lose::Interface
