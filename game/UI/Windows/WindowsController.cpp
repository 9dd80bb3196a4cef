/*
 * Builds a lookup from window type to window in Awake, then uses it to switch windows. ShowWindow
 * depends on that lookup, so Awake has to run first. Switching does not wait for the closing
 * animation: Close and Show are called one after the other.
 */
#include "UI/Windows/WindowsController.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

#include <stdexcept>
#include <string>

namespace UI::Windows {

void WindowsController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_baseWindows", _baseWindows, Engine::Required);
}

void WindowsController::Awake() {
    _windows.clear();
    for (std::size_t i = 0; i < _baseWindows.size(); ++i) {
        BaseWindow* window = &*_baseWindows[i];
        window->SetWindowsController(*this);
        // emplace leaves an existing entry alone and returns false in second, which is how a
        // repeated type is detected.
        if (!_windows.emplace(window->WindowType(), _baseWindows[i]).second) {
            throw std::runtime_error("windows controller on '" + GetObject().Name() +
                                     "': two windows of type " +
                                     std::to_string(static_cast<int>(window->WindowType())) +
                                     " (_baseWindows[" + std::to_string(i) + "])");
        }
    }
}

void WindowsController::ShowWindow(UI::Windows::WindowType windowType) {
    if (BaseWindow* current = _currentWindow.Get()) {
        current->Close();
    }
    BaseWindow* next = _windows.at(windowType).Get();
    // Set before Show, so code that runs inside Show already sees the new window as current.
    _currentWindow = next;
    if (next != nullptr) {
        next->Show();
    }
}

}  // namespace UI::Windows
