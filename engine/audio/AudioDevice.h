#pragma once
// AudioDevice: the machine's default sound output through SDL2's own audio. SDL's audio thread
// pulls the mixer's samples; SDL converts them to whatever the device wants.

#include <atomic>
#include <string>

struct SDL_Thread;

namespace Engine {

class Mixer;

class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default device and starts pulling from mixer, which must outlive this object (or
    // the next Close). False with the reason when the machine has no usable device.
    bool Open(Mixer& mixer, std::string& error);
    // The same without pulling yet: the device holds still until Start.
    bool OpenPaused(Mixer& mixer, std::string& error);
    // OpenPaused on a thread of SDL's own (SDL frees its per-thread state only for those), so a
    // slow sound server need not hold up the first frame. Until FinishOpening, nothing else of
    // this object may be called.
    void BeginOpenPaused(Mixer& mixer);
    bool Opening() const { return _opening; }
    // Whether the open begun by BeginOpenPaused is over; never blocks.
    bool OpeningDone() const { return _openDone.load(std::memory_order_acquire); }
    // Waits for that open: whether the device is open, and why not when it is not.
    bool FinishOpening(std::string& error);
    // SDL's audio thread begins pulling the mixer. After an OpenPaused that succeeded.
    void Start();
    // Stops the audio thread (waiting first for an open still under way); after it returns the
    // mixer is no longer touched.
    void Close();
    bool IsOpen() const { return _device != 0; }
    // The driver SDL chose ("pulseaudio", "alsa", "dummy", ...); empty when closed.
    const std::string& DriverName() const { return _driver; }

private:
    static int RunOpener(void* self);
    void CloseDevice();

    unsigned int _device = 0;
    bool _opening = false;  // from BeginOpenPaused to FinishOpening
    SDL_Thread* _opener = nullptr;
    Mixer* _openerMixer = nullptr;
    std::string _openerError;
    std::atomic<bool> _openDone{false};
    bool _subsystemStarted = false;
    std::string _driver;
};

}  // namespace Engine
