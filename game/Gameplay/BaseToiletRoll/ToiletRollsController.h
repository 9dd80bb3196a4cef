#pragma once
// Holds the level's rolls (its direct children), banks their coins with the level's controller and
// calls Win() once every roll has finished (and a stick figure has carried in any roll it took).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Gameplay::Interface {
class IGameController;
}

namespace Gameplay::BaseToiletRoll {

class ToiletRollBase;

class ToiletRollsController final : public Engine::Component {
public:
    // Called by the level's controller when it is constructed; gathers and connects the rolls.
    void Construct(Interface::IGameController& gameController);
    void AddCoin();
    // A roll finished, or a figure carried one into its cabin: test the win.
    void FinishRolling();

    const std::vector<Engine::Ref<ToiletRollBase>>& ToiletRolls() const { return _toiletRolls; }

private:
    void CheckWin();
    void InitAllToiletRoll();

    std::vector<Engine::Ref<ToiletRollBase>> _toiletRolls;
    Engine::Ref<Interface::IGameController> _gameController;
};

}  // namespace Gameplay::BaseToiletRoll
