// PlayableDirector: plays a TimelineAsset. Track i drives the object of the Animator bound
// to it (bindings in data, or setGenericBinding); the values it writes win over the animator's
// own states for that frame. Time passes in scaled game time (or unscaled, if asked) during
// the AnimationSystem's pass; tests may call advance(seconds).
//
// At the end: Hold keeps the last pose with time = duration and stays playing; Loop starts
// over; None stops with time = duration (play() then starts again from 0). Setting the time
// (the end included) shows that moment's pose at the next pass, without firing events.
//
// Data: {"type": "PlayableDirector", "playableAsset": "timelines/good_job.json",
//        "playOnAwake": false, "wrapMode": "Hold", "bindings": ["hands"]}
#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/clip_binding.h"
#include "engine/anim/timeline.h"
#include "engine/core/component.h"

namespace eng {

class AnimationSystem;

enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };
enum class PlayState { Stopped = 0, Paused = 1, Playing = 2 };
enum class DirectorUpdateMode { GameTime = 0, UnscaledGameTime = 1 };

class PlayableDirector : public Component {
    KC_COMPONENT(PlayableDirector)
public:
    static void describe(Fields<PlayableDirector>& f);

    AssetRef<TimelineAsset> playableAsset;
    /// Plays from the start whenever the director is enabled.
    bool playOnAwake = true;
    DirectorWrapMode wrapMode = DirectorWrapMode::Hold;
    DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;

    /// Plays from the current time (from 0 if stopped at the end). The pose at that time
    /// shows at this frame's pass; time runs from the next one.
    void play();
    void pause();
    /// Continues a paused timeline.
    void resume();
    /// Stops and goes back to time 0 (the pose is left as it is).
    void stop();
    PlayState state() const { return state_; }

    /// Seconds from the timeline's start.
    double time() const { return time_; }
    void setTime(double seconds);
    /// The timeline's length in seconds (0 without one).
    double duration() const;

    /// Binds track `track` to an animator's object (nullptr unbinds). The first output track
    /// is track 0.
    void setGenericBinding(int track, Animator* animator);
    Animator* genericBinding(int track) const;

    /// Writes the pose at the current time now.
    void evaluate();
    /// Moves time on by `seconds` if playing, writes the pose and calls the events passed.
    void advance(double seconds);

    void onEnable() override;
    void onDisable() override;
    ~PlayableDirector() override;

private:
    friend class AnimationSystem;
    struct Binding {
        Ref<Animator> animator;  // what it was bound against
        std::vector<BoundClip> clips;
    };
    struct PendingEvent {
        Ref<Animator> animator;
        const AnimationClip* clip;
        const std::string* method;
    };

    void evaluateFrame(double dt);
    void dispatchEvents();
    void apply(double t);
    Binding* bindingFor(int track);
    void queueEvents(double from, double to, bool includeFrom);

    std::vector<Ref<Animator>> bindings_;
    PlayState state_ = PlayState::Stopped;
    double time_ = 0;
    bool dirty_ = false;  // time set: show it at the next pass
    bool hold_ = false;   // just started: no time passes this pass
    bool fresh_ = false;  // events at the start time fire
    std::vector<Binding> bound_;
    AssetRef<TimelineAsset> boundAsset_;
    std::vector<PendingEvent> pending_, dispatching_;
    AnimationSystem* system_ = nullptr;
    int index_ = -1;
};

}  // namespace eng

KC_ENUM(eng::DirectorWrapMode, {"Hold", 0}, {"Loop", 1}, {"None", 2})
KC_ENUM(eng::DirectorUpdateMode, {"GameTime", 0}, {"UnscaledGameTime", 1})
