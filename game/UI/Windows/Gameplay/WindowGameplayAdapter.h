#pragma once
// Connects one gameplay window to one model and only forwards calls. Held by its view and its
// model.

#include "UI/Windows/Gameplay/Interface/IWindowGameplayAdapter.h"
#include "UI/Windows/Gameplay/Interface/IWindowGameplayModel.h"
#include "UI/Windows/Gameplay/Interface/IWindowGameplayView.h"
#include "engine/core/Ref.h"

#include <memory>

namespace UI::Windows::Gameplay {

class WindowGameplayAdapter final : public Interface::IWindowGameplayAdapter {
public:
    // Makes the adapter and registers it with the view, then with the model (which may answer at
    // once: the level's controller sets the level label from its registration).
    static std::shared_ptr<WindowGameplayAdapter> Create(Interface::IWindowGameplayView& view,
                                                         Interface::IWindowGameplayModel& model);
    WindowGameplayAdapter(Interface::IWindowGameplayView& view, Interface::IWindowGameplayModel& model);

    void WindowShowed() override;
    void WindowClosed() override;
    void ClickReloadButton() override;
    void SetCurrentLevel(std::int32_t currentLevel) override;

private:
    const Engine::Ref<Interface::IWindowGameplayView> _view;
    const Engine::Ref<Interface::IWindowGameplayModel> _model;
};

}  // namespace UI::Windows::Gameplay
