/*
 * Links the win window and its model in both directions: hooks and next clicks go to the model,
 * coin counts go to the view. Create must run before either side can reach the other, and it
 * attaches the view before the model.
 */
#include "UI/Windows/Win/WindowWinAdapter.h"

namespace UI::Windows::Win {

std::shared_ptr<WindowWinAdapter> WindowWinAdapter::Create(Interface::IWindowWinView& view,
                                                           Interface::IWindowWinModel& model) {
    auto adapter = std::make_shared<WindowWinAdapter>(view, model);
    view.SetWindowAdapter(adapter);
    model.SetWindowAdapter(adapter);
    return adapter;
}

WindowWinAdapter::WindowWinAdapter(Interface::IWindowWinView& view, Interface::IWindowWinModel& model)
    : _view(&view), _model(&model) {}

void WindowWinAdapter::WindowShowed() {
    if (auto* model = _model.Get()) {
        model->WindowShowed();
    }
}

void WindowWinAdapter::WindowClosed() {
    if (auto* model = _model.Get()) {
        model->WindowClosed();
    }
}

void WindowWinAdapter::ClickNextButton() {
    if (auto* model = _model.Get()) {
        model->ClickNextButton();
    }
}

// Both counts are int32, so swapped arguments would still compile; the total comes first and
// already includes the level's coins. With 120 and 20, the window's count-up starts at 100 and
// adds 20.
void WindowWinAdapter::ShowAnimCoins(std::int32_t totalCount, std::int32_t countOnLevel) {
    if (auto* view = _view.Get()) {
        view->ShowAnimCoins(totalCount, countOnLevel);
    }
}

void WindowWinAdapter::SetCoins(std::int32_t totalCount, std::int32_t countOnLevel) {
    if (auto* view = _view.Get()) {
        view->SetCoins(totalCount, countOnLevel);
    }
}

}  // namespace UI::Windows::Win
