/*
 * Turns retry clicks and the ends of the window's animations into calls on _adapter. Awake
 * connects the button and SetWindowAdapter supplies the receiver; the two may run in either order,
 * since the adapter is looked up at each event.
 */
#include "UI/Windows/Lose/WindowLose.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace UI::Windows::Lose {

void WindowLose::VisitFields(Engine::FieldVisitor& v) {
    BaseWindow::VisitFields(v);
    v.Field("_buttonRetry", _buttonRetry, Engine::Required);
}

void WindowLose::Awake() {
    Engine::Ref<WindowLose> self = this;
    // Captures the Ref instead of this, so a click that outlives the window finds null and stops.
    _buttonRetry->Click.Subscribe([self] {
        if (WindowLose* window = self.Get()) {
            window->RetryClickHandler();
        }
    });
}

void WindowLose::SetWindowAdapter(std::shared_ptr<Interface::IWindowLoseAdapter> adapter) {
    _adapter = std::move(adapter);
}

void WindowLose::WindowShowed() {
    if (_adapter) {
        _adapter->WindowShowed();
    }
}

void WindowLose::WindowClosed() {
    if (_adapter) {
        _adapter->WindowClosed();
    }
}

void WindowLose::RetryClickHandler() {
    if (_adapter) {
        _adapter->ClickRetryButton();
    }
}

}  // namespace UI::Windows::Lose
