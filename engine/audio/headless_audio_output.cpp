#include "engine/audio/headless_audio_output.h"

#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/core/error.h"
#include "engine/core/log.h"

namespace eng {

HeadlessAudioOutput::HeadlessAudioOutput(AudioMixer& mixer, const std::string& wavPath)
    : mixer_(mixer) {
    if (wavPath.empty()) return;
    try {
        wav_.open(wavPath, kMixChannels, kMixRate);
    } catch (const DataError& e) {
        logError(std::string("audio: cannot write the mix, running silent: ") + e.what());
    }
}

HeadlessAudioOutput::~HeadlessAudioOutput() {
    wav_.close();
}

void HeadlessAudioOutput::update(double dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    // From the running total, so rounding never drifts: 60 steps of 1/60 s are 48000 frames.
    elapsed_ += dt;
    const int64_t target = std::llround(elapsed_ * kMixRate);
    renderFrames(target - updateFrames_);
    updateFrames_ = target;
}

void HeadlessAudioOutput::renderFrames(int64_t frames) {
    mixer_.submit();
    last_.resize(size_t(frames) * kMixChannels);
    // In slices, so that one long step still takes commands and ramps at the usual rate.
    constexpr int64_t kSlice = 1024;
    for (int64_t at = 0; at < frames; at += kSlice) {
        int n = int(std::min(kSlice, frames - at));
        mixer_.render(last_.data() + at * kMixChannels, n);
    }
    wav_.write(last_.data(), frames);
    if (capture_) captured_.insert(captured_.end(), last_.begin(), last_.end());
    framesRendered_ += frames;
}

}  // namespace eng
