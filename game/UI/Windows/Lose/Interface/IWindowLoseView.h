#pragma once

#include "UI/Windows/Lose/Interface/IWindowLoseAdapter.h"

#include <memory>

namespace UI::Windows::Lose::Interface {

// The lose window as its adapter sees it.
class IWindowLoseView {
public:
    virtual ~IWindowLoseView() = default;
    virtual void SetWindowAdapter(std::shared_ptr<IWindowLoseAdapter> adapter) = 0;
};

}  // namespace UI::Windows::Lose::Interface
