#pragma once
// What a roll sounds like, beside its ToiletRoll on the roll's object: a soft tap when the player
// taps it, a paper rustle for as long as it unrolls (it stops when the roll stops, finishes or
// goes back), a muffled thud when it backs up from a higher roll, and the wiggle it makes when a
// lower roll runs into it. The template names the four sounds; any of them may be left empty.

#include "engine/audio/Mixer.h"
#include "engine/audio/Sound.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Gameplay::BaseToiletRoll {

class ToiletRollBase;

class ToiletRollSounds final : public Engine::Component {
public:
    void PlayTap();
    void PlayBackUp();
    void PlayBlocked();
    // Whether the rustle is sounding now.
    bool IsRustling() const;

    // Follows the roll: the rustle runs exactly while the roll goes forwards.
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void StopRustle();

    Engine::AssetRef<Engine::Sound> _tap;
    Engine::AssetRef<Engine::Sound> _unroll;
    Engine::AssetRef<Engine::Sound> _backUp;
    Engine::AssetRef<Engine::Sound> _blocked;
    Engine::Ref<ToiletRollBase> _roll;
    Engine::VoiceId _rustle = 0;
};

}  // namespace Gameplay::BaseToiletRoll
