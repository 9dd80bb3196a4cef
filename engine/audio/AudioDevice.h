#pragma once
// AudioDevice: the machine's default sound output through SDL2's own audio. SDL's audio thread
// pulls the mixer's samples; SDL converts them to whatever the device wants.

#include <string>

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
    // The same without pulling yet: the device holds still until Start. Safe on a thread other
    // than the main one, so a slow sound server need not hold up the first frame.
    bool OpenPaused(Mixer& mixer, std::string& error);
    // SDL's audio thread begins pulling the mixer. After an OpenPaused that succeeded.
    void Start();
    // Stops the audio thread; after it returns the mixer is no longer touched.
    void Close();
    bool IsOpen() const { return _device != 0; }
    // The driver SDL chose ("pulseaudio", "alsa", "dummy", ...); empty when closed.
    const std::string& DriverName() const { return _driver; }

private:
    unsigned int _device = 0;
    bool _subsystemStarted = false;
    std::string _driver;
};

}  // namespace Engine
