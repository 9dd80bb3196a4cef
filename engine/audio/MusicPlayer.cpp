#include "engine/audio/MusicPlayer.h"

#include "engine/audio/AudioSystem.h"

namespace Engine {

void MusicPlayer::VisitFields(FieldVisitor& v) {
    v.Field("_music", _music);
    v.Field("_volume", _volume);
}

void MusicPlayer::Start() {
    if (AudioSystem* audio = AudioSystem::Find(GetWorld())) {
        audio->PlayMusic(_music, _volume);
    }
}

void MusicPlayer::OnDestroy() {
    // Only our own music: a later scene may already have started its own.
    AudioSystem* audio = AudioSystem::Find(GetWorld());
    if (audio != nullptr && _music && audio->Music() == _music.Get()) {
        audio->StopMusic();
    }
}

}  // namespace Engine
