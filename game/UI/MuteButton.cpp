/*
 * Two paths lead to the icons. A click toggles the world's audio and shows the result at once,
 * while Update compares the audio's state with the one last shown and so picks up changes made
 * elsewhere. Both end in Show, which records what Update compares against; the audio, not this
 * component, owns the mute state.
 */
#include "UI/MuteButton.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace UI {

void MuteButton::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_iconOn", _iconOn);
    v.Field("_iconOff", _iconOff);
}

void MuteButton::Awake() {
    Engine::Button* button = GetObject().GetComponent<Engine::Button>();
    if (button == nullptr) {
        Engine::Log::Error("Mute button '{}' has no Button beside it", GetObject().Name());
        return;
    }
    // The click handler goes through a Ref, so it does nothing once this component can no longer
    // be reached.
    Engine::Ref<MuteButton> self = this;
    _subscription = button->Click.Subscribe([self] {
        if (MuteButton* mute = self.Get()) {
            mute->Toggle();
        }
    });
}

void MuteButton::OnDestroy() {
    if (Engine::Button* button = GetObject().GetComponent<Engine::Button>();
        button != nullptr && _subscription != 0) {
        button->Click.Unsubscribe(_subscription);
    }
}

void MuteButton::Update() {
    // Polled rather than subscribed: the switch lives in the world's audio, which outlives every
    // level, and a look that is one frame late is never seen.
    const Engine::AudioSystem* audio = Engine::AudioSystem::Find(GetWorld());
    // A world without an audio system is shown as not muted.
    const bool muted = audio != nullptr && audio->Muted();
    // _shownMuted starts as false, so the comparison alone would skip the first Show when sound is
    // on and leave both icons as they were authored.
    if (!_shownOnce || muted != _shownMuted) {
        Show(muted);
    }
}

void MuteButton::Toggle() {
    if (Engine::AudioSystem* audio = Engine::AudioSystem::Find(GetWorld())) {
        audio->ToggleMuted();
        // The state is read back from the audio, and showing it here means that the next Update
        // finds nothing to change.
        Show(audio->Muted());
    }
}

void MuteButton::Show(bool muted) {
    _shownMuted = muted;
    _shownOnce = true;
    // Each icon is checked by itself, so one that is not set does not keep the other from
    // switching.
    if (Engine::SceneObject* on = _iconOn.Get()) {
        on->SetActive(!muted);
    }
    if (Engine::SceneObject* off = _iconOff.Get()) {
        off->SetActive(muted);
    }
}

}  // namespace UI
