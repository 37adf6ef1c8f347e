// The mix into Web Audio: a ScriptProcessor node pulls stereo frames from the mixer on the
// page's thread, between frames. Browsers start an audio context suspended until the first
// touch, click or key; the output resumes it then. Until it runs, the mix is rendered and
// dropped in step with the frames, as headless, so sounds still end on time.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/audio/headless_audio_output.h"

namespace eng {

class AudioMixer;

class WebAudioOutput final : public AudioOutput {
public:
    /// Null when the page has no Web Audio at all.
    static std::unique_ptr<WebAudioOutput> open(AudioMixer& mixer);
    ~WebAudioOutput() override;

    void update(double dtSeconds) override;
    const char* name() const override { return "webaudio"; }
    bool audible() const override;

    /// Called by the audio node: `frames` interleaved stereo frames, owned by the output.
    float* render(int frames);

private:
    explicit WebAudioOutput(AudioMixer& mixer) : mixer_(mixer), silent_(mixer) {}
    AudioMixer& mixer_;
    HeadlessAudioOutput silent_;
    std::vector<float> buffer_;
};

/// The browser's audio output, or the silent one (with a warning) without Web Audio.
std::unique_ptr<AudioOutput> openBrowserAudioOutput(AudioMixer& mixer);

}  // namespace eng
