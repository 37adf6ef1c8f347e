// The engine's audio service: owns the mixer and the output, keeps audio sources and the
// listener where their objects are, follows the application's pause and focus, and at the
// end of every frame hands the frame's changes to the output (a headless output also mixes
// the frame's time then).
//
// Lifetime: the application makes one, adds it to the engine before loading scenes, and
// removes it after unloading them. Components find it through engine().system<AudioService>();
// without one they stay silent.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_output.h"
#include "engine/core/engine.h"

namespace eng {

class AudioSource;
class AudioListener;

class AudioService final : public System {
public:
    /// Starts with the silent headless output; setOutput replaces it.
    AudioService();
    ~AudioService() override;

    AudioMixer& mixer() { return mixer_; }
    /// The output to use from now on (the previous one is closed first). Made for mixer().
    void setOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& output() { return *output_; }

    /// Losing the input focus pauses the output as an application pause does (default on).
    bool pauseWhenUnfocused = true;

    void endFrame() override;

    /// The current engine's service, or null.
    static AudioService* current();

    // Used by the components.
    void add(AudioSource* s);
    void remove(AudioSource* s);
    void add(AudioListener* l);
    void remove(AudioListener* l);

private:
    AudioMixer mixer_;  // before output_, which renders it and must go first
    std::unique_ptr<AudioOutput> output_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
};

}  // namespace eng
