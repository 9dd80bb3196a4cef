#include "Gameplay/GameController.h"

#include "ConfettiComplexController.h"
#include "Data/Counters.h"
#include "Data/DataGame.h"
#include "Gameplay/BaseInputHandler/InputHandler.h"
#include "Gameplay/BaseToiletRoll/Coin.h"
#include "Gameplay/BaseToiletRoll/ToiletRollBase.h"
#include "Gameplay/BaseToiletRoll/ToiletRollsController.h"
#include "UI/CoinCounter.h"
#include "UI/Windows/WindowsController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Gameplay {

void GameController::VisitFields(Engine::FieldVisitor& v) {
    // The level cannot be played or won without these; the content reader refuses a template that
    // leaves one out, so the code below can rely on them.
    v.Field("_toiletRollsController", _toiletRollsController, Engine::Required);
    v.Field("_inputHandler", _inputHandler, Engine::Required);
    v.Field("_canvas", _canvas, Engine::Required);
    v.Field("_particleConfetti", _particleConfetti);
    v.Field("_confettiWinWindow", _confettiWinWindow);
    v.Field("_windowsController", _windowsController, Engine::Required);
    v.Field("_soundWin", _soundWin);
}

void GameController::Awake() {
    GetWorld().GetApplication().SetTargetFrameRate(TargetFrameRate);
}

Engine::SceneObject& GameController::Canvas() {
    return *_canvas;
}

Services::PersistentProgress::IPersistentProgressService& GameController::Progress() const {
    if (_progressService == nullptr) {
        throw std::logic_error("level controller on '" + GetObject().Name() + "' used before Construct");
    }
    return *_progressService;
}

Infrastructure::Factory::Interface::IMainGameplayFactory& GameController::Factory() const {
    if (_gameFactory == nullptr) {
        throw std::logic_error("level controller on '" + GetObject().Name() + "' used before Construct");
    }
    return *_gameFactory;
}

void GameController::Construct(Infrastructure::Factory::Interface::IMainGameplayFactory& mainGameplayFactory,
                               Services::PersistentProgress::IPersistentProgressService& progressService,
                               std::int32_t currentLevel) {
    _progressService = &progressService;
    _currentLevel = currentLevel;
    _gameFactory = &mainGameplayFactory;
    _toiletRollsController->Construct(*this);
    _windowsController->ShowWindow(UI::Windows::WindowType::Gameplay);
    ConnectCoinsToCounter();
}

void GameController::ConnectCoinsToCounter() {
    UI::CoinCounter* found = _canvas->GetComponentInChildren<UI::CoinCounter>();
    if (found == nullptr) {
        return;
    }
    // Coins and counter die with the level, so the subscriptions need no undoing.
    Engine::Ref<UI::CoinCounter> counter = found;
    for (const auto& roll : _toiletRollsController->ToiletRolls()) {
        BaseToiletRoll::Coin* coin = roll ? roll->RollCoin() : nullptr;
        if (coin == nullptr) {
            continue;
        }
        coin->Played.Subscribe([counter](Engine::Vec3 at, float after) {
            if (UI::CoinCounter* c = counter.Get()) {
                c->FlyCoin(at, after);
            }
        });
    }
}

void GameController::AddCoin(std::int32_t amount) {
    _countCoinOnLevel = Data::AddClamped(_countCoinOnLevel, amount);
}

void GameController::Win() {
    _inputHandler->SetIsActive(false);
    Factory().IncreaseLevelOrRandomLevel();
    Data::DataGame& progress = *Progress().Progress();
    // A total at the top of the int32 range stays there rather than wrapping to a negative total.
    progress.CountCoin = std::max(Data::AddClamped(progress.CountCoin, _countCoinOnLevel), 0);
    for (const auto& confetti : _particleConfetti) {
        if (Engine::ParticleEffect* effect = confetti.Get()) {
            effect->Play();
        }
    }
    Engine::AudioSystem::PlayIn(GetWorld(), _soundWin);
    // The banked win reaches the file now: a phone may kill the game before any clean exit.
    try {
        Factory().SaveProgress();
    } catch (const std::exception& e) {
        // The win goes on; the progress stays in memory for the next save.
        Engine::Log::Error("The won level's progress could not be saved: {}", e.what());
    }
    // Not tied to this level, as authored: only the factory's kill of every tween stops it. The
    // callback still checks the controller, so a level destroyed otherwise is not touched.
    Engine::Ref<GameController> self = this;
    Engine::Tween::TweenSystem::Of(GetWorld()).Sequence().AppendInterval(WinWindowDelay).OnComplete([self] {
        if (GameController* controller = self.Get()) {
            controller->OpenWinWindow();
        }
    });
}

void GameController::OpenWinWindow() {
    if (_adapterWin) {
        _adapterWin->SetCoins(Progress().Progress()->CountCoin, _countCoinOnLevel);
    }
    _windowsController->ShowWindow(UI::Windows::WindowType::Win);
    if (ConfettiComplexController* confetti = _confettiWinWindow.Get()) {
        confetti->ActivateConfetti();
    }
}

void GameController::SetWindowAdapter(
    std::shared_ptr<UI::Windows::Win::Interface::IWindowWinAdapter> adapter) {
    _adapterWin = std::move(adapter);
}

void GameController::WinWindowShowed() {
    if (_adapterWin) {
        _adapterWin->ShowAnimCoins(Progress().Progress()->CountCoin, _countCoinOnLevel);
    }
}

void GameController::ClickNextButton() {
    Factory().NextLevel();
}

void GameController::SetWindowAdapter(
    std::shared_ptr<UI::Windows::Lose::Interface::IWindowLoseAdapter> adapter) {
    _adapterLose = std::move(adapter);
}

void GameController::ClickRetryButton() {
    Factory().NextLevel();
}

void GameController::SetWindowAdapter(
    std::shared_ptr<UI::Windows::Gameplay::Interface::IWindowGameplayAdapter> adapter) {
    _adapterGameplay = std::move(adapter);
    _adapterGameplay->SetCurrentLevel(_currentLevel);
}

void GameController::ClickReloadButton() {
    Factory().NextLevel();
}

}  // namespace Gameplay
