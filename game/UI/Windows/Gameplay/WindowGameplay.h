#pragma once
// The in-level window: the level label and the reload button. A view only: clicks and hooks go to
// its adapter; before the level factory has attached one they are dropped (the opening animation
// of the first window can end before the adapters exist).

#include "UI/Windows/BaseWindow.h"
#include "UI/Windows/Gameplay/Interface/IWindowGameplayView.h"
#include "engine/core/Ref.h"

#include <memory>

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace UI::Windows::Gameplay {

class WindowGameplay final : public BaseWindow, public Interface::IWindowGameplayView {
public:
    void SetWindowAdapter(std::shared_ptr<Interface::IWindowGameplayAdapter> adapter) override;
    // "Level {0}" with the number in place of {0}.
    void SetCurrentLevel(std::int32_t currentLevel) override;

    void WindowShowed() override;
    void WindowClosed() override;

    // Registers the reload handler on the button, once.
    void Awake() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    Interface::IWindowGameplayAdapter* Adapter() const { return _adapter.get(); }

private:
    void ReloadClickHandler();

    Engine::Ref<Engine::Button> _buttonReload;
    Engine::Ref<Engine::Text> _textCurrentLevel;
    std::shared_ptr<Interface::IWindowGameplayAdapter> _adapter;
};

}  // namespace UI::Windows::Gameplay
