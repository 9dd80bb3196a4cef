/*
 * Plays a roll's one-off sounds on request and keeps a single rustle in step with the roll by
 * checking its state on each update. The handle _rustle carries that state: Update fills it,
 * StopRustle empties it, and 0 means no rustle is held.
 */
#include "Gameplay/BaseToiletRoll/ToiletRollSounds.h"

#include "Gameplay/BaseToiletRoll/ToiletRollBase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace Gameplay::BaseToiletRoll {

namespace {
// A rustle fades rather than cuts: paper does not stop dead.
constexpr float RustleFade = 0.08f;
}  // namespace

void ToiletRollSounds::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_tap", _tap);
    v.Field("_unroll", _unroll);
    v.Field("_backUp", _backUp);
    v.Field("_blocked", _blocked);
}

void ToiletRollSounds::PlayTap() {
    Engine::AudioSystem::PlayIn(GetWorld(), _tap);
}

void ToiletRollSounds::PlayBackUp() {
    Engine::AudioSystem::PlayIn(GetWorld(), _backUp);
}

void ToiletRollSounds::PlayBlocked() {
    Engine::AudioSystem::PlayIn(GetWorld(), _blocked);
}

// A held handle is not enough: the sound may have ended by itself, so the audio system is asked
// too.
bool ToiletRollSounds::IsRustling() const {
    const Engine::AudioSystem* audio = Engine::AudioSystem::Find(GetWorld());
    return _rustle != 0 && audio != nullptr && audio->IsPlaying(_rustle);
}

void ToiletRollSounds::Update() {
    if (!_roll) {
        _roll = GetObject().GetComponent<ToiletRollBase>();
    }
    const ToiletRollBase* roll = _roll.Get();
    const bool unrolling = roll != nullptr && roll->IsRolling() && !roll->IsFinish();
    // A held handle blocks a second start; a start that returned 0 is tried again on the next
    // update.
    if (unrolling && _rustle == 0) {
        _rustle = Engine::AudioSystem::PlayIn(GetWorld(), _unroll);
    } else if (!unrolling && _rustle != 0) {
        StopRustle();
    }
}

void ToiletRollSounds::OnDisable() {
    // A level torn down mid-roll must not leave its rustle looping for ever.
    StopRustle();
}

void ToiletRollSounds::OnDestroy() {
    StopRustle();
}

void ToiletRollSounds::StopRustle() {
    if (_rustle == 0) {
        return;
    }
    if (Engine::AudioSystem* audio = Engine::AudioSystem::Find(GetWorld())) {
        audio->Stop(_rustle, RustleFade);
    }
    // With the handle cleared a repeated call does nothing, as when OnDestroy follows OnDisable.
    _rustle = 0;
}

}  // namespace Gameplay::BaseToiletRoll
