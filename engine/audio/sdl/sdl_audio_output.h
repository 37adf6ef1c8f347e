// The desktop output: an SDL2 audio device at 48 kHz stereo float. The device's thread calls
// the mixer's renderer; the game thread only hands over each frame's changes in update().
//
// Implemented: open with fallback, float stereo at 48 kHz (SDL converts when the device
// differs), about 11 ms per callback. Not implemented: choosing or switching devices.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_output.h"

namespace eng {

class AudioMixer;

class SdlAudioOutput : public AudioOutput {
public:
    /// Opens the default device. Returns null and fills `error` when SDL has no usable audio
    /// (no driver, no device). `mixer` must outlive the output.
    static std::unique_ptr<SdlAudioOutput> open(AudioMixer& mixer, std::string* error = nullptr);
    ~SdlAudioOutput() override;

    void update(double dtSeconds) override;
    const char* name() const override { return "sdl"; }
    bool audible() const override { return true; }
    /// The SDL driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& driver() const { return driver_; }
    /// Frames per device callback.
    int bufferFrames() const { return bufferFrames_; }

private:
    SdlAudioOutput(AudioMixer& mixer) : mixer_(mixer) {}
    static void callback(void* self, unsigned char* stream, int bytes);

    AudioMixer& mixer_;
    unsigned device_ = 0;
    std::string driver_;
    int bufferFrames_ = 0;
};

/// The output for desktop runs: the SDL device, or, when none can be opened, one log line and
/// the silent headless output, so the game runs on without sound.
std::unique_ptr<AudioOutput> openDesktopAudioOutput(AudioMixer& mixer);

}  // namespace eng
