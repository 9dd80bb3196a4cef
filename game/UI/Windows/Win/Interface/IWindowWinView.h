#pragma once

#include "UI/Windows/Win/Interface/IWindowWinAdapter.h"

#include <cstdint>
#include <memory>

namespace UI::Windows::Win::Interface {

// The win window as its adapter sees it.
class IWindowWinView {
public:
    virtual ~IWindowWinView() = default;
    virtual void SetWindowAdapter(std::shared_ptr<IWindowWinAdapter> adapter) = 0;
    virtual void ShowAnimCoins(std::int32_t totalCount, std::int32_t countOnLevel) = 0;
    virtual void SetCoins(std::int32_t totalCount, std::int32_t countOnLevel) = 0;
};

}  // namespace UI::Windows::Win::Interface
