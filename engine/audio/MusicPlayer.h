#pragma once
// MusicPlayer: a scene component that starts its music loop when the scene starts and stops it
// when the scene goes away. Authored: {"type": "MusicPlayer", "_music": "Sounds/Music", "_volume": 1}.

#include "engine/audio/Sound.h"
#include "engine/core/Component.h"

namespace Engine {

class MusicPlayer final : public Component {
public:
    void Start() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

private:
    AssetRef<Sound> _music;
    float _volume = 1.0f;
};

}  // namespace Engine
