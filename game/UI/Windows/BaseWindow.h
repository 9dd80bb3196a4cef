#pragma once
// A window of a level's canvas. It looks shown or closed only through what its animation pieces
// do to it; nothing here switches objects on or off.

#include "UI/Windows/AnimationWindowController.h"
#include "UI/Windows/WindowType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <optional>

namespace UI::Windows {

class WindowsController;

class BaseWindow : public Engine::Component {
public:
    UI::Windows::WindowType WindowType() const { return _windowType; }
    void SetWindowsController(WindowsController& windowsController);

    // Start the show (close) animations; WindowShowed (WindowClosed) runs when the last piece of
    // the list has completed.
    virtual void Show();
    virtual void Close();
    virtual void WindowShowed() = 0;
    virtual void WindowClosed() = 0;

    void VisitFields(Engine::FieldVisitor& v) override;
    AnimationWindowController& AnimationWindow() { return _animationWindow; }

protected:
    Engine::Ref<WindowsController> _windowsController;

private:
    // A closed window takes no touches: its group (its own, else its panel's) stops catching them
    // while it closes and is closed, and catches them again (as authored) once it is shown.
    void SetTakesTouches(bool takes);

    std::optional<bool> _authoredCatch;
    UI::Windows::WindowType _windowType = UI::Windows::WindowType::Gameplay;
    AnimationWindowController _animationWindow;
};

}  // namespace UI::Windows
