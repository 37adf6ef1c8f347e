/*
 * Holds enabled sources and listeners as plain pointers and, once a frame, copies their state into
 * the mixer before the output takes it. Components enter and leave the lists themselves, through
 * current(). The lists own nothing, so a component must leave before it dies.
 */
#include "engine/audio/audio_service.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/audio/headless_audio_output.h"

namespace eng {

AudioService::AudioService() : output_(std::make_unique<HeadlessAudioOutput>(mixer_)) {}

AudioService::~AudioService() {
    output_.reset();
}

// Null brings back the silent output, so output() and endFrame() still have one to dereference.
void AudioService::setOutput(std::unique_ptr<AudioOutput> output) {
    output_.reset();
    output_ = output ? std::move(output) : std::make_unique<HeadlessAudioOutput>(mixer_);
}

AudioService* AudioService::current() {
    return Engine::exists() ? engine().system<AudioService>() : nullptr;
}

void AudioService::add(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void AudioService::remove(AudioSource* s) {
    std::erase(sources_, s);
}
void AudioService::add(AudioListener* l) {
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end())
        listeners_.push_back(l);
}
void AudioService::remove(AudioListener* l) {
    std::erase(listeners_, l);
}

void AudioService::endFrame() {
    Engine& e = engine();
    mixer_.setPaused(e.app.paused || (pauseWhenUnfocused && !e.app.focused));
    if (!listeners_.empty()) {
        const Transform& t = listeners_.front()->transform();
        mixer_.setListener(t.position(), t.rotation());
    }
    // Settings changed in the frame and objects that moved.
    for (AudioSource* s : sources_) s->apply();
    // Last, since a headless output submits and mixes inside update(); settings applied after it
    // would miss this frame's sound.
    output_->update(e.time.unscaledDeltaTime);
}

}  // namespace eng
