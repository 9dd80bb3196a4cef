#pragma once
// The three window models share the operation names WindowShowed and WindowClosed, yet the level's
// controller answers each window differently. These small bases give every model its own named
// slot, so one class can implement all three.

#include "UI/Windows/Gameplay/Interface/IWindowGameplayModel.h"
#include "UI/Windows/Lose/Interface/IWindowLoseModel.h"
#include "UI/Windows/Win/Interface/IWindowWinModel.h"

namespace Gameplay {

class WindowWinModelSlot : public UI::Windows::Win::Interface::IWindowWinModel {
public:
    void WindowShowed() final { WinWindowShowed(); }
    void WindowClosed() final { WinWindowClosed(); }

protected:
    virtual void WinWindowShowed() = 0;
    virtual void WinWindowClosed() = 0;
};

class WindowLoseModelSlot : public UI::Windows::Lose::Interface::IWindowLoseModel {
public:
    void WindowShowed() final { LoseWindowShowed(); }
    void WindowClosed() final { LoseWindowClosed(); }

protected:
    virtual void LoseWindowShowed() = 0;
    virtual void LoseWindowClosed() = 0;
};

class WindowGameplayModelSlot : public UI::Windows::Gameplay::Interface::IWindowGameplayModel {
public:
    void WindowShowed() final { GameplayWindowShowed(); }
    void WindowClosed() final { GameplayWindowClosed(); }

protected:
    virtual void GameplayWindowShowed() = 0;
    virtual void GameplayWindowClosed() = 0;
};

}  // namespace Gameplay
