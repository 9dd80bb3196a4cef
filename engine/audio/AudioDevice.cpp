#include "engine/audio/AudioDevice.h"

#include "engine/audio/Mixer.h"

#include <SDL.h>

#include <span>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace Engine {

namespace {

#if defined(__linux__)
extern "C" void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes its own complaints to stderr when a machine has no sound card ("cannot find card
// '0'", a dozen lines). The reason reaches us through SDL_GetError anyway, and we log it once, so
// when SDL has loaded ALSA its messages are turned off.
void QuietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (alsa == nullptr) {
        return;
    }
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&IgnoreAlsaMessage);
    }
    dlclose(alsa);
}
#else
void QuietAlsa() {}
#endif

void PullFromMixer(void* user, Uint8* stream, int length) {
    auto* mixer = static_cast<Mixer*>(user);
    mixer->Mix(
        std::span<float>(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float)));
}

}  // namespace

AudioDevice::~AudioDevice() {
    Close();
}

int AudioDevice::RunOpener(void* self) {
    auto* device = static_cast<AudioDevice*>(self);
    if (!device->OpenPaused(*device->_openerMixer, device->_openerError) && device->_openerError.empty()) {
        device->_openerError = "unknown reason";
    }
    device->_openDone.store(true, std::memory_order_release);
    return 0;
}

void AudioDevice::BeginOpenPaused(Mixer& mixer) {
    _openerMixer = &mixer;
    _openerError.clear();
    _openDone.store(false, std::memory_order_relaxed);
    _opening = true;
    _opener = SDL_CreateThread(&AudioDevice::RunOpener, "sound device", this);
    if (_opener == nullptr) {
        RunOpener(this);  // no thread to be had: open it here and now
    }
}

bool AudioDevice::FinishOpening(std::string& error) {
    if (_opener != nullptr) {
        SDL_WaitThread(_opener, nullptr);
        _opener = nullptr;
    }
    _opening = false;
    error = _openerError;
    return IsOpen();
}

bool AudioDevice::Open(Mixer& mixer, std::string& error) {
    if (!OpenPaused(mixer, error)) {
        return false;
    }
    Start();
    return true;
}

bool AudioDevice::OpenPaused(Mixer& mixer, std::string& error) {
    CloseDevice();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    _subsystemStarted = true;
    QuietAlsa();
    SDL_AudioSpec want{};
    want.freq = mixer.OutputRate();
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    // About 23 ms at 44.1 kHz: short enough that a tap sounds with the tap.
    want.samples = 1024;
    want.callback = &PullFromMixer;
    want.userdata = &mixer;
    // No changes allowed: SDL converts rate and channels for devices that want something else,
    // so the mixer always runs at its own rate.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (_device == 0) {
        error = SDL_GetError();
        CloseDevice();
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    _driver = driver != nullptr ? driver : "";
    return true;
}

void AudioDevice::Start() {
    if (_device != 0) {
        SDL_PauseAudioDevice(_device, 0);
    }
}

void AudioDevice::Close() {
    if (Opening()) {
        std::string ignored;
        FinishOpening(ignored);  // the opener is inside SDL with the mixer: let it finish first
    }
    CloseDevice();
}

void AudioDevice::CloseDevice() {
    if (_device != 0) {
        // Waits for a running callback, so the mixer is free once this returns.
        SDL_CloseAudioDevice(_device);
        _device = 0;
    }
    if (_subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystemStarted = false;
    }
    _driver.clear();
}

}  // namespace Engine
