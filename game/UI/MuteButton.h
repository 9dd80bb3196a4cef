#pragma once
// The mute switch of the play screen: a Button beside it toggles the world's sound, and the icon
// shows the state (the speaker's waves while sound is on, a cross while muted). It follows the
// switch however it was changed (this button, the M key, --mute, the saved setting).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine {
class SceneObject;
}

namespace UI {

class MuteButton final : public Engine::Component {
public:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    // What the icon shows now; false before the first frame.
    bool ShowsMuted() const { return _shownMuted; }

private:
    void Toggle();
    void Show(bool muted);

    Engine::Ref<Engine::SceneObject> _iconOn;
    Engine::Ref<Engine::SceneObject> _iconOff;
    Engine::SubscriptionId _subscription = 0;
    bool _shownMuted = false;
    bool _shownOnce = false;
};

}  // namespace UI
