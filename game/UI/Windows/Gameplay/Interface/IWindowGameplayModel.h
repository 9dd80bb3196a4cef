#pragma once

#include "UI/Windows/Gameplay/Interface/IWindowGameplayAdapter.h"

#include <memory>

namespace UI::Windows::Gameplay::Interface {

// What stands behind the gameplay window (the level's controller).
class IWindowGameplayModel {
public:
    virtual ~IWindowGameplayModel() = default;
    virtual void SetWindowAdapter(std::shared_ptr<IWindowGameplayAdapter> adapter) = 0;
    virtual void WindowShowed() = 0;
    virtual void WindowClosed() = 0;
    virtual void ClickReloadButton() = 0;
};

}  // namespace UI::Windows::Gameplay::Interface
