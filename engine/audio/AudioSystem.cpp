/*
 * Ties the mixer to the sound device and to the world's frame loop. An open device pulls samples
 * by itself; without one, Pump mixes them at the end of each frame, so playback still advances in
 * step with time. Pump also completes an open begun in the background, which is why that path
 * needs frames to run before sound starts.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Engine {

AudioSystem::AudioSystem(World& world) : _world(&world) {
    _pumpId = world.AddPhaseCallback(FramePhase::EndOfFrame, [this] { Pump(); });
    Application& app = world.GetApplication();
    // Only the music is paused and resumed here; other voices are left as they are.
    _backgroundId = app.WillEnterBackground.Subscribe([this] { _mixer.SetMusicPaused(true); });
    _foregroundId = app.DidEnterForeground.Subscribe([this] { _mixer.SetMusicPaused(false); });
}

AudioSystem::~AudioSystem() {
    _device.Close();  // after waiting for an open still under way, which is inside SDL with our mixer
    // The callback and both subscriptions capture this object, so they must be gone before it is.
    _world->RemoveCallback(_pumpId);
    Application& app = _world->GetApplication();
    app.WillEnterBackground.Unsubscribe(_backgroundId);
    app.DidEnterForeground.Unsubscribe(_foregroundId);
}

AudioSystem& AudioSystem::Of(World& world) {
    if (AudioSystem* audio = world.FindModule<AudioSystem>()) {
        return *audio;
    }
    return world.AddModule(std::make_unique<AudioSystem>(world));
}

AudioSystem* AudioSystem::Find(World& world) {
    return world.FindModule<AudioSystem>();
}

bool AudioSystem::OpenDevice() {
    // Waits for a background open to end. If that one succeeded its device is used; if it failed,
    // a second attempt follows at once on this thread.
    if (_device.Opening()) {
        FinishOpening();
    }
    if (_device.IsOpen()) {
        return true;
    }
    std::string error;
    const bool open = _device.Open(_mixer, error);
    LogDevice(open, error);
    return open;
}

void AudioSystem::OpenDeviceInBackground() {
    if (_device.Opening() || _device.IsOpen()) {
        return;
    }
    _device.BeginOpenPaused(_mixer);
}

void AudioSystem::FinishOpening() {
    std::string error;
    const bool open = _device.FinishOpening(error);
    if (open) {
        // The background open leaves the device paused, so no samples are pulled until this call.
        _device.Start();
    }
    LogDevice(open, error);
}

void AudioSystem::LogDevice(bool open, const std::string& error) const {
    if (open) {
        Log::Info("Sound on: {} at {} Hz", _device.DriverName(), OutputRate);
    } else {
        Log::Info("No sound device ({}): the game plays silently", error.empty() ? "unknown reason" : error);
    }
}

VoiceId AudioSystem::Play(const AssetRef<Sound>& sound, float volume, float pitch) {
    return Play(sound.Asset, volume, pitch);
}

// Returns voice 0 for a missing sound, without reaching the mixer.
VoiceId AudioSystem::Play(std::shared_ptr<const Sound> sound, float volume, float pitch) {
    if (!sound) {
        return 0;
    }
    const float variation = sound->PitchVariation;
    if (variation > 0.0f) {
        // Varies the pitch anew at each play, in proportion to the requested one: a variation of
        // 0.1 turns a pitch of 2 into something between 1.8 and 2.2.
        pitch *= 1.0f + _pitchRandom.Range(-variation, variation);
    }
    return _mixer.Play(std::move(sound), volume, pitch);
}

// Uses Find rather than Of, so playing a sound never creates the audio module; without one the
// result is 0.
VoiceId AudioSystem::PlayIn(World& world, const AssetRef<Sound>& sound, float volume, float pitch) {
    AudioSystem* audio = Find(world);
    return audio != nullptr ? audio->Play(sound, volume, pitch) : 0;
}

void AudioSystem::Stop(VoiceId voice, float fadeSeconds) {
    _mixer.Stop(voice, fadeSeconds);
}

void AudioSystem::PlayMusic(const AssetRef<Sound>& music, float volume) {
    _mixer.PlayMusic(music.Asset, volume);
}

void AudioSystem::StopMusic(float fadeSeconds) {
    _mixer.StopMusic(fadeSeconds);
}

void AudioSystem::SetMuted(bool muted) {
    // Setting the current state again does nothing, so MutedChanged is raised only on a real
    // change.
    if (muted == _muted) {
        return;
    }
    _muted = muted;
    _mixer.SetMasterGain(muted ? 0.0f : 1.0f);
    Log::Info("Sound {}", muted ? "muted" : "on");
    MutedChanged.Raise(muted);
}

void AudioSystem::Pump() {
    // Asks OpeningDone first because FinishOpening waits for the opener, which would hold up the
    // frame.
    if (_device.Opening() && _device.OpeningDone()) {
        FinishOpening();
    }
    if (HasDevice()) {
        return;
    }
    // A long stall (a debugger, a slow disk) mixes at most a second: nobody heard the rest.
    const double seconds = std::min(1.0, static_cast<double>(_world->GetTime().UnscaledDeltaTime()));
    // Carries the fraction of a sample over to the next frame so that rounding down does not add
    // up to lost time. If this comes to 735.6, then 735 samples are mixed now and 0.6 is added
    // next time.
    const double frames = seconds * OutputRate + _pumpCarry;
    const auto whole = static_cast<std::size_t>(frames);
    _pumpCarry = frames - static_cast<double>(whole);
    if (whole == 0) {
        return;
    }
    _scratch.resize(whole);
    _mixer.Mix(_scratch);
    // Reached only when there is no device, so the recorder gets just the samples that Pump mixes
    // itself.
    if (_recorder) {
        _recorder(_scratch);
    }
}

}  // namespace Engine
