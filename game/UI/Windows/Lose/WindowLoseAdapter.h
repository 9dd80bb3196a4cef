#pragma once
// Connects one lose window to one model and only forwards calls. Held by its view and its model.

#include "UI/Windows/Lose/Interface/IWindowLoseAdapter.h"
#include "UI/Windows/Lose/Interface/IWindowLoseModel.h"
#include "UI/Windows/Lose/Interface/IWindowLoseView.h"
#include "engine/core/Ref.h"

#include <memory>

namespace UI::Windows::Lose {

class WindowLoseAdapter final : public Interface::IWindowLoseAdapter {
public:
    // Makes the adapter and registers it with the view, then with the model.
    static std::shared_ptr<WindowLoseAdapter> Create(Interface::IWindowLoseView& view,
                                                     Interface::IWindowLoseModel& model);
    WindowLoseAdapter(Interface::IWindowLoseView& view, Interface::IWindowLoseModel& model);

    void WindowShowed() override;
    void WindowClosed() override;
    void ClickRetryButton() override;

private:
    const Engine::Ref<Interface::IWindowLoseView> _view;
    const Engine::Ref<Interface::IWindowLoseModel> _model;
};

}  // namespace UI::Windows::Lose
