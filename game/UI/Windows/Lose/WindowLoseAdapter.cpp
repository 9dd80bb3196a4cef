#include "UI/Windows/Lose/WindowLoseAdapter.h"

namespace UI::Windows::Lose {

// Passes the lose window's hooks and retry clicks on to its model, with Create giving one shared
// adapter to both sides. Nothing travels back to the view, so _view is stored but no method here
// reads it.
std::shared_ptr<WindowLoseAdapter> WindowLoseAdapter::Create(Interface::IWindowLoseView& view,
                                                             Interface::IWindowLoseModel& model) {
    auto adapter = std::make_shared<WindowLoseAdapter>(view, model);
    view.SetWindowAdapter(adapter);
    model.SetWindowAdapter(adapter);
    return adapter;
}

WindowLoseAdapter::WindowLoseAdapter(Interface::IWindowLoseView& view, Interface::IWindowLoseModel& model)
    : _view(&view), _model(&model) {}

void WindowLoseAdapter::WindowShowed() {
    // The model is looked up again on every call, so one destroyed between two events is noticed
    // and the event is dropped.
    if (auto* model = _model.Get()) {
        model->WindowShowed();
    }
}

void WindowLoseAdapter::WindowClosed() {
    if (auto* model = _model.Get()) {
        model->WindowClosed();
    }
}

void WindowLoseAdapter::ClickRetryButton() {
    if (auto* model = _model.Get()) {
        model->ClickRetryButton();
    }
}

}  // namespace UI::Windows::Lose
