#pragma once
// The full-screen overlay that fades in over the game while scenes load and fades out when play
// can begin. While shown it catches every touch.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {
class CanvasGroup;
}

namespace Infrastructure {

class LoadingCurtain final : public Engine::Component {
public:
    void Show();  // fade to fully opaque
    void Hide();  // fade to fully transparent

    void Awake() override;
    void OnDisable() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    float DurationFade() const { return _durationFade; }

private:
    void StartDoFade(float value);
    // The renderer's still of the scene under the fade (none in a world without a renderer).
    void HoldScene();
    void ReleaseScene();
    Engine::Routine DoFade(float value);

    Engine::Ref<Engine::CanvasGroup> _curtain;
    float _durationFade = 0.5f;
    float _startAlpha = 0.0f;
    float _pastTime = 0.0f;
    Engine::RoutineHandle _coroutine;
};

}  // namespace Infrastructure
