#include "Gameplay/BaseToiletRoll/ToiletRollsController.h"

#include "Gameplay/BaseToiletRoll/ToiletRollBase.h"
#include "Gameplay/Interface/IGameController.h"
#include "engine/core/SceneObject.h"

#include <stdexcept>

namespace Gameplay::BaseToiletRoll {

void ToiletRollsController::Construct(Interface::IGameController& gameController) {
    _gameController = &gameController;
    InitAllToiletRoll();
}

void ToiletRollsController::AddCoin() {
    if (!_gameController) {
        throw std::runtime_error("rolls controller '" + GetObject().Name() +
                                 "' has no level controller to pay");
    }
    _gameController->AddCoin(1);
}

void ToiletRollsController::FinishRolling() {
    CheckWin();
}

void ToiletRollsController::CheckWin() {
    for (const auto& roll : _toiletRolls) {
        // A roll destroyed mid-level can never finish, so it holds the win back like an unfinished one.
        if (!roll || !roll->IsCleared()) {
            return;
        }
    }
    if (_gameController) {
        _gameController->Win();
    }
}

void ToiletRollsController::InitAllToiletRoll() {
    _toiletRolls.clear();
    // Only direct children count; the count is read each pass in case a roll's set-up adds one.
    Engine::SceneObject& self = GetObject();
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        if (auto* roll = self.ChildAt(i).GetComponent<ToiletRollBase>()) {
            _toiletRolls.emplace_back(roll);
            roll->Construct(*this);
        }
    }
}

}  // namespace Gameplay::BaseToiletRoll
