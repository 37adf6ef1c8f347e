// Where the mix goes. One output per run: the desktop's audio device, or a headless output that
// mixes in step with the frames (optionally into a WAV file), which also stands in, silently,
// when no device is available.
#pragma once

namespace eng {

class AudioMixer;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    /// Game thread, once per frame, after the frame's game code: hands the frame's changes to
    /// the mixer's renderer; a headless output also mixes `dtSeconds` (unscaled) of audio.
    virtual void update(double dtSeconds) = 0;
    /// "sdl", "headless" or "silent", for logs.
    virtual const char* name() const = 0;
    /// True when the mix reaches a device or a file.
    virtual bool audible() const = 0;
};

}  // namespace eng
