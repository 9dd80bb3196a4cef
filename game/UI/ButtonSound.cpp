/*
 * Awake finds the Button on the same object and subscribes to its clicks, each of which plays the
 * sound in the component's world. OnDestroy takes the subscription back, using the id kept in
 * between; an id of 0 means that none was made.
 */
#include "UI/ButtonSound.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace UI {

void ButtonSound::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_sound", _sound);
}

void ButtonSound::Awake() {
    Engine::Button* button = GetObject().GetComponent<Engine::Button>();
    if (button == nullptr) {
        Engine::Log::Error("Button sound on '{}' has no Button beside it; it stays silent",
                           GetObject().Name());
        return;
    }
    // The handler captures a Ref instead of a plain pointer, so a click does nothing once the
    // component can no longer be reached.
    Engine::Ref<ButtonSound> self = this;
    _subscription = button->Click.Subscribe([self] {
        if (ButtonSound* sound = self.Get()) {
            sound->Play();
        }
    });
}

void ButtonSound::OnDestroy() {
    // The button is looked up again because none may have been found in Awake.
    if (Engine::Button* button = GetObject().GetComponent<Engine::Button>();
        button != nullptr && _subscription != 0) {
        button->Click.Unsubscribe(_subscription);
    }
}

void ButtonSound::Play() {
    Engine::AudioSystem::PlayIn(GetWorld(), _sound);
}

}  // namespace UI
