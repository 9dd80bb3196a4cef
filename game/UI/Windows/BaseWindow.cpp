#include "UI/Windows/BaseWindow.h"

#include "UI/Windows/WindowsController.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace UI::Windows {

void BaseWindow::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_windowType", _windowType);
    // A window without its animations would never report itself shown or closed.
    v.Field("_animationWindow", _animationWindow, Engine::Required);
}

void BaseWindow::SetWindowsController(WindowsController& windowsController) {
    _windowsController = &windowsController;
}

void BaseWindow::SetTakesTouches(bool takes) {
    // The window's own group, or that of its panel when the window is a frame around it (the win
    // and lose windows fill the safe area and keep their panel in the middle).
    if (auto* group = GetObject().GetComponentInChildren<Engine::CanvasGroup>()) {
        if (!_authoredCatch) {
            _authoredCatch = group->CatchesTouches();
        }
        group->SetCatchesTouches(takes && *_authoredCatch);
    }
}

void BaseWindow::Show() {
    SetTakesTouches(true);
    // The hook goes to the concrete window's override; a window destroyed meanwhile hears nothing.
    Engine::Ref<BaseWindow> self = this;
    _animationWindow.Show([self] {
        if (BaseWindow* w = self.Get()) {
            w->WindowShowed();
        }
    });
}

void BaseWindow::Close() {
    // Closing already: a window on its way out (a fade leaves it where it was, only see-through)
    // must not answer a press where its buttons were.
    SetTakesTouches(false);
    Engine::Ref<BaseWindow> self = this;
    _animationWindow.Close([self] {
        if (BaseWindow* w = self.Get()) {
            w->WindowClosed();
        }
    });
}

}  // namespace UI::Windows
