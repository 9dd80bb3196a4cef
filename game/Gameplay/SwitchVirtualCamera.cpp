#include "Gameplay/SwitchVirtualCamera.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/tween/TweenSystem.h"

namespace Gameplay {

void SwitchVirtualCamera::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_virtualCameraStart", _virtualCameraStart);
    v.Field("_virtualCameraGame", _virtualCameraGame);
    v.Field("_durationWait", _durationWait);
}

void SwitchVirtualCamera::Start() {
    // Not tied to this object, as authored: the level's end kills every tween anyway, and the
    // callback checks that the component is still there.
    Engine::Ref<SwitchVirtualCamera> self = this;
    Engine::Tween::TweenSystem::Of(GetWorld()).Sequence().AppendInterval(_durationWait).OnComplete([self] {
        if (SwitchVirtualCamera* s = self.Get()) {
            s->SwitchToGame();
        }
    });
}

void SwitchVirtualCamera::SwitchToGame() {
    if (Engine::VirtualCamera* start = _virtualCameraStart.Get()) {
        start->GetObject().SetActive(false);
    }
    if (Engine::VirtualCamera* game = _virtualCameraGame.Get()) {
        game->GetObject().SetActive(true);
    }
}

}  // namespace Gameplay
