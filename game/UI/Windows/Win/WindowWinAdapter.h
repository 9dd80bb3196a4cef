#pragma once
// Connects one win window to one model and only forwards calls. Held by its view and its model;
// it holds both of them by reference only, so a destroyed side makes the forwarding a no-op.

#include "UI/Windows/Win/Interface/IWindowWinAdapter.h"
#include "UI/Windows/Win/Interface/IWindowWinModel.h"
#include "UI/Windows/Win/Interface/IWindowWinView.h"
#include "engine/core/Ref.h"

#include <memory>

namespace UI::Windows::Win {

class WindowWinAdapter final : public Interface::IWindowWinAdapter {
public:
    // Makes the adapter and registers it with the view, then with the model.
    static std::shared_ptr<WindowWinAdapter> Create(Interface::IWindowWinView& view,
                                                    Interface::IWindowWinModel& model);
    WindowWinAdapter(Interface::IWindowWinView& view, Interface::IWindowWinModel& model);

    void WindowShowed() override;
    void WindowClosed() override;
    void ClickNextButton() override;
    void ShowAnimCoins(std::int32_t totalCount, std::int32_t countOnLevel) override;
    void SetCoins(std::int32_t totalCount, std::int32_t countOnLevel) override;

private:
    const Engine::Ref<Interface::IWindowWinView> _view;
    const Engine::Ref<Interface::IWindowWinModel> _model;
};

}  // namespace UI::Windows::Win
