#pragma once
// AudioSystem: the world's sound. Plays the content's sounds (AssetRef<Sound> fields of
// templates) with their volume, pitch variation and voice cap, keeps the one music loop, and
// holds the mute switch.
//
// With a device (window and offscreen hosts: OpenDeviceInBackground) SDL's audio thread pulls the
// mixer.
// Without one (headless, tests, a machine with no sound card) the mixer is pumped every frame by
// the frame's real time and the samples are thrown away, or handed to a recorder: voices still
// begin and end on the same schedule, so the game behaves the same with and without a speaker.
//
// The music pauses when the app goes to the background and goes on when it comes back.

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Sound.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace Engine {

class AudioSystem {
public:
    static constexpr int OutputRate = 44100;
    // How long a stopped voice takes to fade out unless the caller says otherwise.
    static constexpr float DefaultStopFade = 0.06f;

    explicit AudioSystem(World& world);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The world's audio, added on first use.
    static AudioSystem& Of(World& world);
    // The world's audio, or nullptr when nobody added it (a test world without sound).
    static AudioSystem* Find(World& world);

    // Opens the default sound device. On a machine without one, logs one line and goes on
    // silently (pumped as without a device); returns whether a device is open.
    bool OpenDevice();
    // The same on a thread of its own, so the first frames do not wait for it (a sound server that is
    // slow to answer, or a machine probing for cards it does not have, takes up to a tenth of a
    // second). Until it is open the frames pump the mixer as without a device, so voices keep
    // their schedule; the end of the first frame that finds it open hands the mixer over and
    // logs the outcome, as OpenDevice does.
    void OpenDeviceInBackground();
    // Whether the device pulls the mixer (false while it is still being opened).
    bool HasDevice() const { return !_device.Opening() && _device.IsOpen(); }

    // Plays sound at volume x its own, at pitch x a random factor within its pitch variation.
    // An empty reference plays nothing (a template that names no sound). 0 when nothing plays.
    VoiceId Play(const AssetRef<Sound>& sound, float volume = 1.0f, float pitch = 1.0f);
    VoiceId Play(std::shared_ptr<const Sound> sound, float volume = 1.0f, float pitch = 1.0f);
    // Plays sound on world's audio; nothing (0) when the world has none, as in a test world.
    static VoiceId PlayIn(World& world, const AssetRef<Sound>& sound, float volume = 1.0f,
                          float pitch = 1.0f);
    void Stop(VoiceId voice, float fadeSeconds = DefaultStopFade);
    bool IsPlaying(VoiceId voice) const { return _mixer.IsPlaying(voice); }

    void PlayMusic(const AssetRef<Sound>& music, float volume = 1.0f);
    void StopMusic(float fadeSeconds = 0.5f);
    const Sound* Music() const { return _mixer.Music(); }
    bool MusicPaused() const { return _mixer.MusicPaused(); }

    // The mute switch: everything stays silent while it is on; voices and music go on underneath.
    bool Muted() const { return _muted; }
    void SetMuted(bool muted);
    void ToggleMuted() { SetMuted(!_muted); }
    // Raised with the new value whenever the switch changes.
    Event<bool> MutedChanged;

    Mixer& GetMixer() { return _mixer; }
    const Mixer& GetMixer() const { return _mixer; }

    // Without a device: every pumped sample goes to recorder as well (tools that write what a
    // player would hear to a file). Empty to stop.
    void SetRecorder(std::function<void(std::span<const float>)> recorder) {
        _recorder = std::move(recorder);
    }

private:
    void Pump();
    // Takes the outcome of OpenDeviceInBackground, waiting for it if it is not there yet.
    void FinishOpening();
    void LogDevice(bool open, const std::string& error) const;

    World* _world;
    Mixer _mixer{OutputRate};
    AudioDevice _device;  // after the mixer: closed before the mixer goes away
    Random _pitchRandom{0x5eedu};
    bool _muted = false;
    double _pumpCarry = 0.0;
    std::vector<float> _scratch;
    std::function<void(std::span<const float>)> _recorder;
    CallbackId _pumpId = 0;
    SubscriptionId _backgroundId = 0;
    SubscriptionId _foregroundId = 0;
};

}  // namespace Engine
