/*
 * Carries calls both ways between a gameplay window and its model: hooks and reload clicks go to
 * the model, the level number goes to the view. Both sides receive the same shared adapter from
 * Create, while the adapter points back through Engine::Ref, so a call whose target no longer
 * exists does nothing.
 */
#include "UI/Windows/Gameplay/WindowGameplayAdapter.h"

namespace UI::Windows::Gameplay {

std::shared_ptr<WindowGameplayAdapter> WindowGameplayAdapter::Create(Interface::IWindowGameplayView& view,
                                                                     Interface::IWindowGameplayModel& model) {
    auto adapter = std::make_shared<WindowGameplayAdapter>(view, model);
    view.SetWindowAdapter(adapter);
    // Comes last because the model may call back from here; by now the window already has its
    // adapter.
    model.SetWindowAdapter(adapter);
    return adapter;
}

WindowGameplayAdapter::WindowGameplayAdapter(Interface::IWindowGameplayView& view,
                                             Interface::IWindowGameplayModel& model)
    : _view(&view), _model(&model) {}

void WindowGameplayAdapter::WindowShowed() {
    if (auto* model = _model.Get()) {
        model->WindowShowed();
    }
}

void WindowGameplayAdapter::WindowClosed() {
    if (auto* model = _model.Get()) {
        model->WindowClosed();
    }
}

void WindowGameplayAdapter::ClickReloadButton() {
    if (auto* model = _model.Get()) {
        model->ClickReloadButton();
    }
}

// The number is not stored here, so one sent after the window is gone is lost.
void WindowGameplayAdapter::SetCurrentLevel(std::int32_t currentLevel) {
    if (auto* view = _view.Get()) {
        view->SetCurrentLevel(currentLevel);
    }
}

}  // namespace UI::Windows::Gameplay
