/*
 * Plays a timeline asset on the animators bound to its tracks. The control methods only change the
 * state, the time and three flags; the pose is written later by evaluateFrame or evaluate.
 * evaluateFrame moves the time, queues the clip events it passed and applies the clips, and
 * dispatchEvents calls those events afterwards. advance does both in that order.
 */
#include "engine/anim/playable_director.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"

namespace eng {

void PlayableDirector::describe(Fields<PlayableDirector>& f) {
    f.field("playableAsset", &PlayableDirector::playableAsset)
        .field("playOnAwake", &PlayableDirector::playOnAwake)
        .field("wrapMode", &PlayableDirector::wrapMode)
        .field("timeUpdateMode", &PlayableDirector::timeUpdateMode)
        .field("bindings", &PlayableDirector::bindings_);
}

PlayableDirector::~PlayableDirector() {
    if (system_) system_->remove(*this);
}

void PlayableDirector::onEnable() {
    if (AnimationSystem* s = AnimationSystem::find()) s->add(*this);
    if (playOnAwake) {
        // play returns at once if already playing, so stop comes first to force a start from time
        // 0.
        stop();
        play();
    }
}

void PlayableDirector::onDisable() {
    if (system_) system_->remove(*this);
}

// --- control -------------------------------------------------------------------------------

double PlayableDirector::duration() const {
    return playableAsset ? playableAsset->length() : 0;
}

// A paused director goes on from its time, while a stopped one at the end starts over. hold_ makes
// the first pass show the current time exactly, and fresh_ lets events at that very time fire.
void PlayableDirector::play() {
    if (state_ == PlayState::Playing) return;
    if (state_ == PlayState::Stopped && time_ >= duration()) time_ = 0;
    state_ = PlayState::Playing;
    hold_ = true;
    fresh_ = true;
    dirty_ = true;
}

void PlayableDirector::pause() {
    if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void PlayableDirector::resume() {
    if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

void PlayableDirector::stop() {
    state_ = PlayState::Stopped;
    time_ = 0;
    // Cancels a pending write, so stopping leaves the objects in the pose they have.
    dirty_ = false;
    hold_ = false;
}

void PlayableDirector::setTime(double seconds) {
    if (!std::isfinite(seconds)) return;
    time_ = std::clamp(seconds, 0.0, duration());
    dirty_ = true;
    hold_ = true;  // shown as set; time runs on from the next pass
    // Events lying exactly at the new time do not fire, only those after it.
    fresh_ = false;
}

void PlayableDirector::setGenericBinding(int track, Animator* animator) {
    if (track < 0) return;
    if (int(bindings_.size()) <= track) bindings_.resize(size_t(track) + 1);
    bindings_[size_t(track)] = animator;
}

Animator* PlayableDirector::genericBinding(int track) const {
    return track >= 0 && track < int(bindings_.size()) ? bindings_[size_t(track)].get() : nullptr;
}

// --- the pass -----------------------------------------------------------------------------------

PlayableDirector::Binding* PlayableDirector::bindingFor(int track) {
    // The result points into bound_, which a later call may resize or clear, so use it before
    // asking for another track.
    Animator* a = genericBinding(track);
    if (!a || !playableAsset || track >= int(playableAsset->tracks.size())) return nullptr;
    if (boundAsset_ != playableAsset) {
        bound_.clear();
        boundAsset_ = playableAsset;
    }
    if (int(bound_.size()) <= track) bound_.resize(size_t(track) + 1);
    Binding& b = bound_[size_t(track)];
    const TimelineTrack& t = playableAsset->tracks[size_t(track)];
    if (b.animator.get() != a || b.clips.size() != t.clips.size()) {
        b.animator = a;
        b.clips.assign(t.clips.size(), {});
        for (size_t i = 0; i < t.clips.size(); ++i)
            if (t.clips[i].clip) b.clips[i].bind(*t.clips[i].clip, a->gameObject());
    }
    return &b;
}

void PlayableDirector::apply(double t) {
    if (!playableAsset) return;
    for (int i = 0; i < int(playableAsset->tracks.size()); ++i) {
        Binding* b = bindingFor(i);
        if (!b) continue;
        // Every clip begun so far, in order: each earlier one leaves its last pose, so a
        // jump (to the end, say) shows what playing through would have left.
        const TimelineTrack& track = playableAsset->tracks[size_t(i)];
        for (size_t ci = 0; ci < track.clips.size(); ++ci) {
            const TimelineClip& c = track.clips[ci];
            if (c.clip && c.start <= t) b->clips[ci].apply(float(c.localTime(t)));
        }
    }
}

// Needs a playableAsset; evaluateFrame has checked that.
void PlayableDirector::queueEvents(double from, double to, bool includeFrom) {
    for (int i = 0; i < int(playableAsset->tracks.size()); ++i) {
        Animator* a = genericBinding(i);
        if (!a) continue;
        for (const TimelineClip& c : playableAsset->tracks[size_t(i)].clips) {
            if (!c.clip || c.clip->events.empty() || to < c.start || from > c.end()) continue;
            // A clip that starts inside the step also fires events at its own start. For a step
            // from 0.9 to 1.1 and a clip starting at 1.0, from is before the start, so entering is
            // true.
            bool entering = includeFrom || from < c.start;
            const AnimationClip* clip = c.clip.get();
            clip->forEachEvent(c.localTime(std::max(from, c.start)),
                               c.localTime(std::min(to, c.end())), entering, false,
                               [&](const AnimationEvent& e) {
                                   pending_.push_back({a, clip, &e.method});
                               });
        }
    }
}

void PlayableDirector::evaluateFrame(double dt) {
    if (!playableAsset || !std::isfinite(dt)) return;
    if (state_ != PlayState::Playing) {
        if (dirty_) apply(time_);
        dirty_ = false;
        return;
    }
    double end = duration();
    double from = time_;
    bool includeFrom = fresh_;
    fresh_ = false;
    if (hold_) dt = 0;
    hold_ = false;
    time_ += std::max(0.0, dt);
    bool stopped = false;
    if (time_ >= end) {
        queueEvents(from, end, includeFrom);
        if (wrapMode == DirectorWrapMode::Loop && end > 0) {
            // With a length of 5, going from 4.8 by 0.5 gives 5.3: events from 4.8 to 5 are
            // queued, the time wraps to 0.3, and events from 0 to 0.3 follow, including any at 0.
            time_ = std::fmod(time_, end);
            queueEvents(0, time_, true);
        } else {
            time_ = end;
            stopped = wrapMode == DirectorWrapMode::None;
        }
    } else {
        queueEvents(from, time_, includeFrom);
    }
    apply(time_);
    dirty_ = false;
    // The time stays at the end, which is how the next play() knows to start over.
    if (stopped) state_ = PlayState::Stopped;
}

void PlayableDirector::dispatchEvents() {
    if (pending_.empty()) return;
    // A called method may replace playableAsset, while the queued events hold plain pointers into
    // its clips; this copy keeps the asset referenced until the loop is done.
    auto keep = playableAsset;
    // Events queued by the called methods land in the emptied pending_ and do not disturb this
    // loop.
    dispatching_.swap(pending_);
    for (const PendingEvent& e : dispatching_)
        if (Animator* a = e.animator.get()) callAnimationEvent(a->gameObject(), *e.clip, *e.method);
    dispatching_.clear();
}

// Writes the pose for the current time in any play state, without moving time or queueing events.
void PlayableDirector::evaluate() {
    apply(time_);
    dirty_ = false;
}

void PlayableDirector::advance(double seconds) {
    evaluateFrame(seconds);
    dispatchEvents();
}

}  // namespace eng
