#pragma once
// The click of a button, beside the Button on its object: every Click plays the sound the
// template names.

#include "engine/audio/Sound.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace UI {

class ButtonSound final : public Engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void Play();

    Engine::AssetRef<Engine::Sound> _sound;
    Engine::SubscriptionId _subscription = 0;
};

}  // namespace UI
