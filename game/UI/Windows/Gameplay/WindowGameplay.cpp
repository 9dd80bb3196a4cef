/*
 * Shows the level number and passes the window's events outward. Button clicks arrive through the
 * subscription made in Awake, and the ends of animations through BaseWindow's completion
 * callbacks; both leave through _adapter, which is null until SetWindowAdapter runs.
 * SetCurrentLevel comes the other way and touches the label alone.
 */
#include "UI/Windows/Gameplay/WindowGameplay.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace UI::Windows::Gameplay {

namespace {

constexpr std::string_view LevelFormat = "Level {0}";

std::string FormatLevel(std::int32_t level) {
    std::string text(LevelFormat);
    // For level 7, find returns 6 and the three characters "{0}" become "7", giving "Level 7".
    // LevelFormat must keep its "{0}": without it find returns npos and replace throws
    // std::out_of_range.
    text.replace(text.find("{0}"), 3, std::to_string(level));
    return text;
}

}  // namespace

void WindowGameplay::VisitFields(Engine::FieldVisitor& v) {
    BaseWindow::VisitFields(v);
    v.Field("_buttonReload", _buttonReload, Engine::Required);
    v.Field("_textCurrentLevel", _textCurrentLevel, Engine::Required);
}

void WindowGameplay::Awake() {
    // The button lives and dies with this window's level; the Ref keeps a late click harmless.
    Engine::Ref<WindowGameplay> self = this;
    _buttonReload->Click.Subscribe([self] {
        if (WindowGameplay* window = self.Get()) {
            window->ReloadClickHandler();
        }
    });
}

void WindowGameplay::SetWindowAdapter(std::shared_ptr<Interface::IWindowGameplayAdapter> adapter) {
    _adapter = std::move(adapter);
}

void WindowGameplay::SetCurrentLevel(std::int32_t currentLevel) {
    _textCurrentLevel->SetText(FormatLevel(currentLevel));
}

void WindowGameplay::WindowShowed() {
    if (_adapter) {
        _adapter->WindowShowed();
    }
}

void WindowGameplay::WindowClosed() {
    if (_adapter) {
        _adapter->WindowClosed();
    }
}

void WindowGameplay::ReloadClickHandler() {
    if (_adapter) {
        _adapter->ClickReloadButton();
    }
}

}  // namespace UI::Windows::Gameplay
