#pragma once
// A roll that a stick figure takes to its cabin. It plays, backs up and finishes like any roll
// until a figure takes it; from then on it belongs to the figure: kinematic, out of reach of taps
// and of other rolls, parented to the figure's hand and then to its carrying bone. The paper it
// has left on the table stays there.
//
// Its finish pays its coin; while a figure carries it, it stays in the hand (no throw) and runs no
// win test. The win waits until the figure has carried it into the cabin: whichever comes last of
// the finish and the arrival runs the rolls controller's win test. A stickman roll that no figure
// took finishes like an ordinary roll.

#include "Gameplay/BaseToiletRoll/ToiletRollBase.h"

namespace Gameplay::BaseToiletRoll::WithStickman {

class Stickman;

class ToiletRollStickman final : public ToiletRollBase {
public:
    static void DescribeType(Engine::ComponentType<ToiletRollStickman>& type) { DescribeRoll(type); }

    // A figure takes the roll: kinematic, its volumes off, in the figure's grabbing hand.
    void CollideWithStickman(Stickman& stickman);
    // The hand has closed: the roll moves to the carrying bone and the figure sets off.
    void GrabToiletRoll();
    // The figure has walked the roll into its cabin.
    void CarriedIntoBioToilet();

    // The figure that took the roll, or nullptr.
    Stickman* TakenBy() const { return _stickman.Get(); }
    // Taken before it had finished, and not yet in the cabin.
    bool IsOnItsWayToBioToilet() const { return _isOnItsWayToBioToilet; }
    bool IsCleared() const override { return IsFinish() && !_isOnItsWayToBioToilet; }

protected:
    void FinishRolling() override;

private:
    void ThrowOff();
    void TestWin();

    Engine::Ref<Stickman> _stickman;
    bool _isOnItsWayToBioToilet = false;
};

}  // namespace Gameplay::BaseToiletRoll::WithStickman
