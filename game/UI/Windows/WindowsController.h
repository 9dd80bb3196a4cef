#pragma once
// Keeps a level canvas's windows by type and switches between them.

#include "UI/Windows/BaseWindow.h"
#include "UI/Windows/WindowType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <map>
#include <vector>

namespace UI::Windows {

class WindowsController final : public Engine::Component {
public:
    // Closes the current window, if it still exists, then shows the window of windowType and makes
    // it current. A type no window of the canvas has fails (std::out_of_range) after the close.
    void ShowWindow(UI::Windows::WindowType windowType);

    BaseWindow* CurrentWindow() const { return _currentWindow.Get(); }

    void Awake() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    std::vector<Engine::Ref<BaseWindow>> _baseWindows;
    std::map<UI::Windows::WindowType, Engine::Ref<BaseWindow>> _windows;
    Engine::Ref<BaseWindow> _currentWindow;
};

}  // namespace UI::Windows
