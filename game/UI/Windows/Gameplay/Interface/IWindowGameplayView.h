#pragma once

#include "UI/Windows/Gameplay/Interface/IWindowGameplayAdapter.h"

#include <cstdint>
#include <memory>

namespace UI::Windows::Gameplay::Interface {

// The gameplay window as its adapter sees it.
class IWindowGameplayView {
public:
    virtual ~IWindowGameplayView() = default;
    virtual void SetWindowAdapter(std::shared_ptr<IWindowGameplayAdapter> adapter) = 0;
    virtual void SetCurrentLevel(std::int32_t currentLevel) = 0;
};

}  // namespace UI::Windows::Gameplay::Interface
