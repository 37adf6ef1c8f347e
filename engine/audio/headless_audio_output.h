// Mixes in step with the frames on the frame thread: each update renders the frame's time of
// audio (fractions of a sample frame carry over), so a run's sound is the same whatever
// the machine's speed. With a WAV path the mix is written there (`--audio-out FILE.wav`);
// without one it is the silent output, which still keeps sources' time so clips end.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/audio/wav_writer.h"

namespace eng {

class HeadlessAudioOutput : public AudioOutput {
public:
    /// `mixer` must outlive the output. A WAV path that cannot be written logs one error and
    /// the output goes on silently.
    explicit HeadlessAudioOutput(AudioMixer& mixer, const std::string& wavPath = {});
    ~HeadlessAudioOutput() override;

    void update(double dtSeconds) override;
    const char* name() const override { return wav_.isOpen() ? "headless" : "silent"; }
    bool audible() const override { return wav_.isOpen(); }

    /// Submits and renders exactly `frames` frames (tests step by frames rather than time).
    void renderFrames(int64_t frames);
    /// Interleaved stereo frames of the last update or renderFrames call.
    std::span<const float> lastFrames() const { return last_; }
    /// Keeps every rendered frame in memory too (tests), from now on.
    void setCapture(bool on) { capture_ = on; }
    const std::vector<float>& captured() const { return captured_; }
    int64_t framesRendered() const { return framesRendered_; }
    /// Finishes the WAV file now (the destructor does it otherwise).
    void close() { wav_.close(); }

private:
    AudioMixer& mixer_;
    WavWriter wav_;
    double elapsed_ = 0;        // seconds given to update()
    int64_t updateFrames_ = 0;  // frames rendered by update()
    int64_t framesRendered_ = 0;
    bool capture_ = false;
    std::vector<float> last_, captured_;
};

}  // namespace eng
