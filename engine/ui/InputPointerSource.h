#pragma once
// InputPointerSource: the pointer router's view of the input module. Each frame's touches of
// Input::Of(world), phases and all, as the router wants them; the touches stay in Input for the
// game to read as well.

#include "engine/ui/PointerEvents.h"

namespace Engine {

class World;

class InputPointerSource final : public IPointerSource {
public:
    explicit InputPointerSource(World& world) : _world(&world) {}
    std::vector<PointerTouch> Touches() const override;

private:
    World* _world;
};

}  // namespace Engine
