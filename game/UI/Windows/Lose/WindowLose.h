#pragma once
// The lose window: a retry button. No code path opens it, but it is wired like the others.
// Clicks and hooks that arrive before its adapter is attached are dropped.

#include "UI/Windows/BaseWindow.h"
#include "UI/Windows/Lose/Interface/IWindowLoseView.h"
#include "engine/core/Ref.h"

#include <memory>

namespace Engine {
class Button;
}

namespace UI::Windows::Lose {

class WindowLose final : public BaseWindow, public Interface::IWindowLoseView {
public:
    void SetWindowAdapter(std::shared_ptr<Interface::IWindowLoseAdapter> adapter) override;

    void WindowShowed() override;
    void WindowClosed() override;

    // Registers the retry handler on the button, once.
    void Awake() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    Interface::IWindowLoseAdapter* Adapter() const { return _adapter.get(); }

private:
    void RetryClickHandler();

    Engine::Ref<Engine::Button> _buttonRetry;
    std::shared_ptr<Interface::IWindowLoseAdapter> _adapter;
};

}  // namespace UI::Windows::Lose
