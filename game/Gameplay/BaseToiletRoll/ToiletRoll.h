#pragma once
// The ordinary roll: when it finishes it is thrown backwards and upwards, pays its coin and asks
// the rolls controller whether the level is won.

#include "Gameplay/BaseToiletRoll/ToiletRollBase.h"

namespace Gameplay::BaseToiletRoll {

class ToiletRoll final : public ToiletRollBase {
public:
    static void DescribeType(Engine::ComponentType<ToiletRoll>& type) { DescribeRoll(type); }

protected:
    void FinishRolling() override;
};

}  // namespace Gameplay::BaseToiletRoll
