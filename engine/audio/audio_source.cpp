/*
 * Ties a scene component to one mixer source through the handle id_, made in awake() and given
 * back in onDestroy(). While enabled, the component sits in the service's list, whose endFrame()
 * calls apply() to copy the fields over. The mixer is looked up anew for each call, so no pointer
 * to it is kept.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_service.h"
#include "engine/core/log.h"

namespace eng {

void AudioSource::describe(Fields<AudioSource>& f) {
    KC_FIELDS(f, clip, volume, pitch, loop, spatialBlend, minDistance, maxDistance, group, priority,
              playOnAwake);
}

AudioMixer* AudioSource::mixer() const {
    AudioService* a = AudioService::current();
    return a ? &a->mixer() : nullptr;
}

void AudioSource::awake() {
    if (AudioMixer* m = mixer()) id_ = m->createSource();
}

void AudioSource::onEnable() {
    if (AudioService* a = AudioService::current()) a->add(this);
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
    if (AudioService* a = AudioService::current()) a->remove(this);
}

void AudioSource::onDestroy() {
    if (AudioMixer* m = mixer()) m->destroySource(id_);
    // Generation 0 names no live source, so a later call through this handle has no effect.
    id_ = {};
}

void AudioSource::apply() {
    AudioMixer* m = mixer();
    if (!m || !m->isValid(id_)) return;
    GroupId g = m->findGroup(group);
    if (g.index < 0) {
        // The flag is not reset, so a component warns once however often apply() runs; the lookup
        // repeats, so a group added later is picked up.
        if (!warnedGroup_)
            logWarning(describeSelf() + ": no mixer group \"" + group + "\"; using the master");
        warnedGroup_ = true;
        g = kMasterGroup;
    }
    AudioSourceSettings s;
    s.clip = clip ? clip->clip : nullptr;
    s.volume = volume;
    s.pitch = pitch;
    s.loop = loop;
    s.spatialBlend = spatialBlend;
    s.minDistance = minDistance;
    s.maxDistance = maxDistance;
    s.position = transform().position();
    s.group = g;
    s.priority = priority;
    m->setSettings(id_, s);
}

void AudioSource::play(double delaySeconds) {
    // Fields changed this frame must reach the mixer first, or the sound would start with the
    // previous clip and settings.
    apply();
    if (AudioMixer* m = mixer()) m->play(id_, delaySeconds);
}

void AudioSource::stop() {
    if (AudioMixer* m = mixer()) m->stop(id_);
}

bool AudioSource::isPlaying() const {
    AudioMixer* m = mixer();
    return m && m->isPlaying(id_);
}

double AudioSource::time() const {
    AudioMixer* m = mixer();
    return m ? m->time(id_) : 0.0;
}

void AudioSource::setTime(double seconds) {
    apply();
    if (AudioMixer* m = mixer()) m->setTime(id_, seconds);
}

void AudioListener::onEnable() {
    if (AudioService* a = AudioService::current()) a->add(this);
}

void AudioListener::onDisable() {
    if (AudioService* a = AudioService::current()) a->remove(this);
}

}  // namespace eng
