#pragma once
// Opens a level with one camera view and, after a wait, hands over to the game view: the opening
// camera's object goes off, the game camera's on, and the camera brain blends between them. Once
// per component, counted from its first frame.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class VirtualCamera;
}

namespace Gameplay {

class SwitchVirtualCamera final : public Engine::Component {
public:
    float DurationWait() const { return _durationWait; }

    void Start() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void SwitchToGame();

    Engine::Ref<Engine::VirtualCamera> _virtualCameraStart;
    Engine::Ref<Engine::VirtualCamera> _virtualCameraGame;
    float _durationWait = 0.0f;
};

}  // namespace Gameplay
