#pragma once
// The controller of one level, on the root of every level template. It hands itself to the rolls
// controller, stands behind the level's three windows, and on a win stops input, advances the
// level, banks the coins, plays the confetti and, one second later, opens the win window with a
// second, four-part burst of confetti.

#include "Gameplay/Interface/IGameController.h"
#include "Gameplay/WindowModelSlots.h"
#include "engine/audio/Sound.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

class ConfettiComplexController;

namespace Engine {
class ParticleEffect;
class SceneObject;
}  // namespace Engine

namespace Gameplay::BaseInputHandler {
class InputHandler;
}
namespace Gameplay::BaseToiletRoll {
class ToiletRollsController;
}
namespace UI::Windows {
class WindowsController;
}

namespace Gameplay {

class GameController final : public Engine::Component,
                             public Interface::IGameController,
                             public WindowWinModelSlot,
                             public WindowLoseModelSlot,
                             public WindowGameplayModelSlot {
public:
    static constexpr int TargetFrameRate = 60;
    // In seconds. The wait is a tween sequence, so the KillAll in the factory's NextLevel also
    // drops a win window still pending.
    static constexpr float WinWindowDelay = 1.0f;

    Engine::SceneObject& GameObject() override { return GetObject(); }
    Engine::SceneObject& Canvas() override;
    void Construct(Infrastructure::Factory::Interface::IMainGameplayFactory& mainGameplayFactory,
                   Services::PersistentProgress::IPersistentProgressService& progressService,
                   std::int32_t currentLevel) override;
    // The level advances and the coins are banked before the save, so the file gets both. A total
    // of 120 with 7 coins from this level becomes 127; a negative sum is stored as 0.
    void Win() override;
    void AddCoin(std::int32_t amount) override;

    void SetWindowAdapter(std::shared_ptr<UI::Windows::Win::Interface::IWindowWinAdapter> adapter) override;
    void ClickNextButton() override;
    void SetWindowAdapter(std::shared_ptr<UI::Windows::Lose::Interface::IWindowLoseAdapter> adapter) override;
    void ClickRetryButton() override;
    // Unlike the other two overloads, this one uses the adapter at once, so it must not be null.
    // Construct has to come first, or the window is given level 0.
    void SetWindowAdapter(
        std::shared_ptr<UI::Windows::Gameplay::Interface::IWindowGameplayAdapter> adapter) override;
    // Same call as next and retry: what gets built depends on CurrentLevel, which only a win has
    // advanced by then.
    void ClickReloadButton() override;

    std::int32_t CountCoinOnLevel() const { return _countCoinOnLevel; }
    std::int32_t CurrentLevel() const { return _currentLevel; }

    // Sets the application's target frame rate.
    void Awake() override;
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    // Animates with the same two numbers OpenWinWindow set; the total already includes this
    // level's coins.
    void WinWindowShowed() override;
    void WinWindowClosed() override {}
    void LoseWindowShowed() override {}
    void LoseWindowClosed() override {}
    void GameplayWindowShowed() override {}
    void GameplayWindowClosed() override {}

private:
    void OpenWinWindow();
    // Each finished roll's coin flies to the play screen's coin total, when the canvas has one.
    void ConnectCoinsToCounter();
    Services::PersistentProgress::IPersistentProgressService& Progress() const;
    Infrastructure::Factory::Interface::IMainGameplayFactory& Factory() const;

    Engine::Ref<BaseToiletRoll::ToiletRollsController> _toiletRollsController;
    Engine::Ref<BaseInputHandler::InputHandler> _inputHandler;
    Engine::Ref<Engine::SceneObject> _canvas;
    std::vector<Engine::Ref<Engine::ParticleEffect>> _particleConfetti;
    // The bigger celebration, set off as the win window opens; optional.
    Engine::Ref<ConfettiComplexController> _confettiWinWindow;
    // The fanfare that goes off with the confetti.
    Engine::AssetRef<Engine::Sound> _soundWin;
    // Not owned. Win also casts it to ILevelFactory and skips the save if the cast fails.
    Infrastructure::Factory::Interface::IMainGameplayFactory* _gameFactory = nullptr;
    // Starts at 0 with each level instance, so a level left without a win adds nothing to the
    // total.
    std::int32_t _countCoinOnLevel = 0;
    // The number shown to the player: finished levels plus one, not the CurrentLevel that picks
    // the template. After 12 finished levels it is 13, whichever template is in play.
    std::int32_t _currentLevel = 0;
    Services::PersistentProgress::IPersistentProgressService* _progressService = nullptr;
    Engine::Ref<UI::Windows::WindowsController> _windowsController;
    std::shared_ptr<UI::Windows::Win::Interface::IWindowWinAdapter> _adapterWin;
    std::shared_ptr<UI::Windows::Lose::Interface::IWindowLoseAdapter> _adapterLose;
    std::shared_ptr<UI::Windows::Gameplay::Interface::IWindowGameplayAdapter> _adapterGameplay;
};

}  // namespace Gameplay
