// Animator: runs an AnimatorController on its object. Each frame, after the updates and timed
// sequences (the AnimationSystem's afterUpdate), every enabled animator moves its layers on
// by the frame's time, takes the transitions whose conditions hold, writes the clips' values
// to the object and its descendants and then calls the methods its clips' events name.
//
// Time: scaled game time by default; with updateMode UnscaledTime it keeps moving while the
// game is paused (time scale 0). `speed` multiplies it. Tests may call advance(seconds).
//
// While two states cross-fade, the current state is still the one being left
// (currentStateName) and isInTransition is true; numbers blend by the fade's progress.
// Disabling the animator freezes it; enabling it again starts over from the default states
// and parameter values (unless keepStateOnDisable).
//
// Names that the controller does not have are not errors: they log a warning once per
// animator and name and change nothing (a missing parameter or state is an asset fault).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/clip_binding.h"
#include "engine/core/component.h"

namespace eng {

class AnimationSystem;

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

class Animator : public Component {
    KC_COMPONENT(Animator)
public:
    static void describe(Fields<Animator>& f);

    AssetRef<AnimatorController> controller() const { return controller_; }
    /// Starts the new controller from its default states and parameter values.
    void setController(AssetRef<AnimatorController> c);
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable = false;

    // --- parameters ------------------------------------------------------------------------
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setBool(std::string_view name, bool value);
    void setInteger(std::string_view name, int value);
    void setFloat(std::string_view name, float value);
    bool getBool(std::string_view name) const;
    int getInteger(std::string_view name) const;
    float getFloat(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    // --- states ----------------------------------------------------------------------------
    /// Jumps to `state` on `layer` (-1: the first layer that has it), at `normalizedTime`
    /// (0 = start, 1 = one pass). Without a time, a state already playing goes on where it
    /// is and another starts at 0. Any cross-fade on that layer is dropped. The new state
    /// shows from this frame's animation pass on, at exactly that time.
    void play(std::string_view state, int layer = -1, std::optional<float> normalizedTime = {});
    /// The state playing on `layer` (the one being left during a cross-fade); "" if none.
    const std::string& currentStateName(int layer = 0) const;
    bool isCurrentState(int layer, std::string_view state) const {
        return currentStateName(layer) == state;
    }
    /// Passes of the current state's clip since it began (fraction = where in the clip).
    float currentNormalizedTime(int layer = 0) const;
    bool isInTransition(int layer = 0) const;
    /// The state being faded to, "" when not in a transition.
    const std::string& nextStateName(int layer = 0) const;
    int layerCount() const { return int(layers_.size()); }
    bool hasState(int layer, std::string_view state) const;

    /// Moves on by `seconds` of this animator's clock (times `speed`), writes the pose and
    /// calls the events passed. The AnimationSystem does this each frame.
    void advance(float seconds);
    /// Binds the clips to the hierarchy again (after children were added or renamed).
    void rebind();

    void awake() override { ensureInit(); }
    void onEnable() override;
    void onDisable() override;
    ~Animator() override;

private:
    friend class AnimationSystem;
    friend class PlayableDirector;

    struct LayerRun {
        int state = -1;
        double time = 0, prevTime = 0;  // seconds of the state's clip (speed applied)
        bool fresh = true;              // just entered: events at its start time fire
        bool hold = false;              // play() was called: no time passes this frame
        int next = -1;                  // the state faded to, or -1
        double nextTime = 0, nextPrev = 0;
        bool nextFresh = false;
        float elapsed = 0, duration = 0;  // of the cross-fade, seconds
    };
    struct PendingEvent {
        const AnimationClip* clip;
        const std::string* method;
    };

    void reset();
    void ensureInit() {
        if (!initialized_) reset();
    }
    void ensureBound();
    /// Advances and writes the pose; events wait in pending_ (the system calls them after
    /// every animator has run, so that event code cannot upset the pass).
    void evaluate(float dt);
    void dispatchEvents();
    int param(std::string_view name, const char* operation, AnimatorParameterType a,
              AnimatorParameterType b) const;
    bool warnOnce(const std::string& key, const std::string& text) const;
    double stateLength(int layer, int state) const;
    double stateSpeed(int layer, int state) const;
    double sampleTime(int layer, int state, double time) const;
    bool exitReached(int layer, const AnimatorTransition& t, const LayerRun& run) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    void startTransition(int layer, const AnimatorTransition& t);
    void enterState(LayerRun& run, int layer, int state, double normalized);
    void queueEvents(int layer, int state, double from, double to, bool includeFrom);

    AssetRef<AnimatorController> controller_;
    std::vector<float> values_;  // per parameter; bools and triggers as 0 or 1
    std::vector<LayerRun> layers_;
    std::vector<std::vector<BoundClip>> bound_;  // [layer][state]
    std::vector<std::vector<double>> lengths_;   // [layer][state], seconds
    bool isBound_ = false;
    bool initialized_ = false;
    bool wasDisabled_ = false;
    std::vector<PendingEvent> pending_, dispatching_;
    mutable std::vector<std::string> warned_;
    AnimationSystem* system_ = nullptr;
    int index_ = -1;
};

/// Calls `method` on the enabled components of `obj` that registered it, as an event of
/// `clip` does; when none has it, warns once per clip and method.
void callAnimationEvent(GameObject& obj, const AnimationClip& clip, const std::string& method);

}  // namespace eng

KC_ENUM(eng::AnimatorUpdateMode, {"Normal", 0}, {"UnscaledTime", 1})
