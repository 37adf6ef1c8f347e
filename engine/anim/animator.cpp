/*
 * Runs a controller's layers as state machines and writes their clips' values to the object.
 * reset() fills the parameter values, binds the clips and only then enters the default states,
 * since entering one reads its cached length. evaluate() moves each layer's clock, queues the
 * events passed, ends or starts a cross-fade and applies the pose; dispatchEvents() calls the
 * queued methods afterwards. values_, layers_, bound_ and lengths_ are indexed by the controller's
 * own order, so a new controller has to come in through setController(), which rebuilds them
 * together.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "engine/core/guarded.h"
#include "engine/core/log.h"

namespace eng {

namespace {
// The state name getters return references, so their empty answer needs a string that outlives the
// call.
const std::string kNone;
}

void Animator::describe(Fields<Animator>& f) {
    f.field("controller", &Animator::controller_)
        .field("speed", &Animator::speed)
        .field("updateMode", &Animator::updateMode)
        .field("keepStateOnDisable", &Animator::keepStateOnDisable);
}

// The system lists animators by raw pointer, so one that is still listed must be taken off before
// it goes.
Animator::~Animator() {
    if (system_) system_->remove(*this);
}

// The first enable does not reset, as wasDisabled_ is still false: parameters set and states
// played before it are kept. Only a return after onDisable() starts over.
void Animator::onEnable() {
    if (wasDisabled_ && !keepStateOnDisable) reset();
    wasDisabled_ = false;
    ensureInit();
    if (AnimationSystem* s = AnimationSystem::find()) {
        s->add(*this);
    } else {
        // Static, so the missing system is reported once for all animators, not once for each as
        // with warnOnce().
        static bool told = false;
        if (!told) {
            told = true;
            logWarning("Animator on '" + gameObject().path() +
                       "': no AnimationSystem runs, so animators do not move (create an "
                       "eng::AnimationSystem at start-up)");
        }
    }
}

// Times, parameters and fades stay as they are here; onEnable() decides whether they are used
// again.
void Animator::onDisable() {
    wasDisabled_ = true;
    if (system_) system_->remove(*this);
}

// isBound_ must be lowered before reset(): otherwise ensureBound() would return early and
// enterState() would index the emptied lengths_. A null controller is accepted and leaves the
// animator with no layers.
void Animator::setController(AssetRef<AnimatorController> c) {
    controller_ = std::move(c);
    isBound_ = false;
    bound_.clear();
    lengths_.clear();
    reset();
}

// initialized_ is set even without a controller, so ensureInit() does not repeat this; a later
// controller brings its own reset. Events still waiting are dropped, because they point into clips
// of the controller that queued them.
void Animator::reset() {
    initialized_ = true;
    values_.clear();
    layers_.clear();
    pending_.clear();
    if (!controller_) return;
    // One value per parameter, in the controller's order, so a parameter's index is also its index
    // in values_. A trigger starts at 0 whatever default the data gives it.
    for (auto& p : controller_->parameters)
        values_.push_back(p.type == AnimatorParameterType::Trigger ? 0.0f : p.defaultValue.value);
    layers_.resize(controller_->layers.size());
    // Must come before the loop, as enterState() turns a normalized time into seconds with the
    // lengths cached here.
    ensureBound();
    for (size_t i = 0; i < layers_.size(); ++i)
        enterState(layers_[i], int(i), controller_->layers[i].defaultIndex, 0);
}

// State times, parameters and fades are untouched, so play goes on from the same place with new
// targets.
void Animator::rebind() {
    isBound_ = false;
    ensureBound();
}

// Does its work once, until setController() or rebind() lowers the flag. Both tables get an entry
// for every state, with or without a clip, so that a state's index fits them directly.
void Animator::ensureBound() {
    if (isBound_ || !controller_) return;
    isBound_ = true;
    bound_.assign(controller_->layers.size(), {});
    lengths_.assign(controller_->layers.size(), {});
    for (size_t li = 0; li < controller_->layers.size(); ++li) {
        const AnimatorLayer& layer = controller_->layers[li];
        bound_[li].resize(layer.states.size());
        for (size_t si = 0; si < layer.states.size(); ++si) {
            const AnimatorState& s = layer.states[si];
            if (s.clip) bound_[li][si].bind(*s.clip, gameObject());
            // An empty state lasts a second; a clip of no length counts as one frame.
            lengths_[li].push_back(s.clip ? std::max(double(s.clip->duration()), 1.0 / 60) : 1.0);
        }
    }
}

// --- parameters ------------------------------------------------------------------------------

bool Animator::warnOnce(const std::string& key, const std::string& text) const {
    // The key decides, not the text. param() and play() share the key "no controller", so an
    // animator without one warns once, whichever was called first.
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return false;
    warned_.push_back(key);
    logWarning(text);
    return true;
}

namespace {
const char* kindName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "Float";
        case AnimatorParameterType::Int:
            return "Int";
        case AnimatorParameterType::Bool:
            return "Bool";
        case AnimatorParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}
}  // namespace

// Gives the index into values_, or -1 after a warning, so callers only test for >= 0. `a` and `b`
// are the kinds accepted: getBool() passes Bool and Trigger, the others pass one kind twice.
int Animator::param(std::string_view name, const char* operation, AnimatorParameterType a,
                    AnimatorParameterType b) const {
    // Built only for a warning: parameters are set every frame.
    auto where = [&] {
        return std::string("Animator.") + operation + " on '" + gameObject().path() + "': ";
    };
    if (!controller_) {
        warnOnce("no controller", where() + "it has no controller");
        return -1;
    }
    int i = controller_->parameterIndex(name);
    if (i < 0 || i >= int(values_.size())) {
        warnOnce(std::string(operation) + " " + std::string(name),
                 where() + "controller '" + controller_->name + "' has no parameter '" +
                     std::string(name) + "'");
        return -1;
    }
    AnimatorParameterType t = controller_->parameters[i].type;
    if (t != a && t != b) {
        warnOnce(std::string(operation) + " " + std::string(name),
                 where() + "parameter '" + std::string(name) + "' is a " + kindName(t) +
                     ", not a " + kindName(a));
        return -1;
    }
    return i;
}

// The value stays 1 until a transition with this trigger among its conditions starts, or until it
// is reset. Setting it twice before then counts once.
void Animator::setTrigger(std::string_view name) {
    ensureInit();
    if (int i = param(name, "setTrigger", AnimatorParameterType::Trigger,
                      AnimatorParameterType::Trigger);
        i >= 0)
        values_[i] = 1;
}

void Animator::resetTrigger(std::string_view name) {
    ensureInit();
    if (int i = param(name, "resetTrigger", AnimatorParameterType::Trigger,
                      AnimatorParameterType::Trigger);
        i >= 0)
        values_[i] = 0;
}

void Animator::setBool(std::string_view name, bool value) {
    ensureInit();
    if (int i = param(name, "setBool", AnimatorParameterType::Bool, AnimatorParameterType::Bool);
        i >= 0)
        values_[i] = value ? 1.0f : 0.0f;
}

void Animator::setInteger(std::string_view name, int value) {
    ensureInit();
    if (int i = param(name, "setInteger", AnimatorParameterType::Int, AnimatorParameterType::Int);
        i >= 0)
        values_[i] = float(value);
}

void Animator::setFloat(std::string_view name, float value) {
    ensureInit();
    // A parameter can scale a state's speed, and state times add up from frame to frame, so a
    // single NaN would stay in the time for good.
    if (!std::isfinite(value)) {
        warnOnce("setFloat nan", "Animator.setFloat on '" + gameObject().path() +
                                     "': ignored a value that is not a finite number");
        return;
    }
    if (int i = param(name, "setFloat", AnimatorParameterType::Float, AnimatorParameterType::Float);
        i >= 0)
        values_[i] = value;
}

// A trigger reads as true while it waits to be used up.
bool Animator::getBool(std::string_view name) const {
    int i = param(name, "getBool", AnimatorParameterType::Bool, AnimatorParameterType::Trigger);
    return i >= 0 && values_[i] != 0;
}

int Animator::getInteger(std::string_view name) const {
    int i = param(name, "getInteger", AnimatorParameterType::Int, AnimatorParameterType::Int);
    return i >= 0 ? int(values_[i]) : 0;
}

float Animator::getFloat(std::string_view name) const {
    int i = param(name, "getFloat", AnimatorParameterType::Float, AnimatorParameterType::Float);
    return i >= 0 ? values_[i] : 0;
}

// Unlike the getters this logs nothing, so it suits asking about optional parameters.
bool Animator::hasParameter(std::string_view name) const {
    return controller_ && controller_->parameterIndex(name) >= 0;
}

// --- states ------------------------------------------------------------------------------------

double Animator::stateLength(int layer, int state) const {
    // Never 0, as ensureBound() stores at least 1/60 s; callers divide by it.
    return lengths_[layer][state];
}

// The parameter multiplies the state's own speed: 2 with a parameter of 0.5 gives 1. A parameter
// of 0 holds the state still and a negative one runs it backwards.
double Animator::stateSpeed(int layer, int state) const {
    const AnimatorState& s = controller_->layers[layer].states[state];
    return double(s.speed) * (s.speedParameterIndex >= 0 ? values_[s.speedParameterIndex] : 1.0f);
}

// Turns the running time, which is not wrapped, into a place in the clip. In a looping clip of 2
// s, 5 s gives 1 and -0.5 s gives 1.5; without looping they give 2 and 0. It uses the clip's own
// duration, not lengths_, so a clip of no length is sampled at 0.
double Animator::sampleTime(int layer, int state, double time) const {
    const AnimatorState& s = controller_->layers[layer].states[state];
    double len = s.clip ? s.clip->duration() : 0;
    if (len <= 0) return 0;
    if (s.loop) {
        double t = std::fmod(time, len);
        return t < 0 ? t + len : t;
    }
    return std::clamp(time, 0.0, len);
}

// `normalized` counts passes: 0.25 in a state of 2 s starts at 0.5 s. prevTime equals time, so the
// first stretch searched for events begins exactly at the entry. Any fade on the layer ends.
void Animator::enterState(LayerRun& run, int layer, int state, double normalized) {
    run.state = state;
    run.time = run.prevTime = normalized * stateLength(layer, state);
    run.fresh = true;
    run.next = -1;
    run.elapsed = run.duration = 0;
}

void Animator::play(std::string_view state, int layer, std::optional<float> normalizedTime) {
    ensureInit();
    // Built only for a warning: scrubbed animations are played every frame.
    auto where = [&] { return "Animator.play on '" + gameObject().path() + "': "; };
    if (!controller_) {
        warnOnce("no controller", where() + "it has no controller");
        return;
    }
    int li = -1, si = -1;
    if (layer < 0) {
        for (int l = 0; l < int(controller_->layers.size()) && si < 0; ++l)
            if ((si = controller_->layers[l].stateIndex(state)) >= 0) li = l;
    } else if (layer < int(controller_->layers.size())) {
        li = layer;
        si = controller_->layers[layer].stateIndex(state);
    }
    // Covers both an unknown name and a layer number past the last one.
    if (si < 0) {
        warnOnce("play " + std::string(state) + " " + std::to_string(layer),
                 where() + "controller '" + controller_->name + "' has no state '" +
                     std::string(state) + "'" +
                     (layer < 0 ? "" : " on layer " + std::to_string(layer)));
        return;
    }
    if (normalizedTime && !std::isfinite(*normalizedTime)) normalizedTime = 0.0f;
    LayerRun& run = layers_[li];
    // Taken now because enterState() overwrites run.state.
    bool same = run.state == si;
    if (!normalizedTime && same) {
        if (run.next >= 0) run.next = -1;  // the fade is dropped; the state goes on
        return;
    }
    enterState(run, li, si, normalizedTime ? *normalizedTime : 0.0);
    run.fresh = !same;  // scrubbing a state sets its time without firing its events
    // The next evaluate() spends this and steps the layer by 0. Asking for 0.5 in a state of 2 s
    // then shows exactly 1 s, not 1 s plus a frame.
    run.hold = true;
}

const std::string& Animator::currentStateName(int layer) const {
    if (!controller_ || layer < 0 || layer >= int(layers_.size()) || layers_[layer].state < 0)
        return kNone;
    return controller_->layers[layer].states[layers_[layer].state].name;
}

const std::string& Animator::nextStateName(int layer) const {
    if (!controller_ || layer < 0 || layer >= int(layers_.size()) || layers_[layer].next < 0)
        return kNone;
    return controller_->layers[layer].states[layers_[layer].next].name;
}

// Not wrapped: 5 s into a state of 2 s gives 2.5, half way through the third pass.
float Animator::currentNormalizedTime(int layer) const {
    if (!controller_ || layer < 0 || layer >= int(layers_.size()) || layers_[layer].state < 0)
        return 0;
    const LayerRun& r = layers_[layer];
    return float(r.time / stateLength(layer, r.state));
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < int(layers_.size()) && layers_[layer].next >= 0;
}

bool Animator::hasState(int layer, std::string_view state) const {
    return controller_ && layer >= 0 && layer < int(controller_->layers.size()) &&
           controller_->layers[layer].stateIndex(state) >= 0;
}

// --- the pass ---------------------------------------------------------------------------------

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    // Every condition must hold; an empty list holds, which lets a transition depend on its exit
    // time alone.
    for (const AnimatorCondition& c : t.conditions) {
        float v = values_[c.parameterIndex];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                // Both sides are rounded first, so a parameter of 1.6 equals a threshold of 2.
                ok = std::lround(v) == std::lround(c.threshold);
                break;
            case ConditionMode::NotEquals:
                ok = std::lround(v) != std::lround(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::exitReached(int layer, const AnimatorTransition& t, const LayerRun& run) const {
    double len = stateLength(layer, run.state);
    double now = run.time / len, before = run.prevTime / len, e = t.exitTime;
    // Here the passes are counted from the state's start: an exit time of 2.5 on a looping state
    // is reached half way through its third pass.
    if (!controller_->layers[layer].states[run.state].loop || e >= 1) return now >= e;
    // On a looping state: from that point of each pass to its end, or passed over this frame.
    if (now - std::floor(now) >= e) return true;
    // Catches a long frame that jumps over the window. With an exit time of 0.75, going from 0.7
    // to 1.1 passes gives floor(0.35) = 0 against floor(-0.05) = -1, so it counts as reached.
    return std::floor(now - e) > std::floor(before - e);
}

// Only triggers among this transition's own conditions are used up; others keep waiting.
void Animator::startTransition(int layer, const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (controller_->parameters[c.parameterIndex].type == AnimatorParameterType::Trigger)
            values_[c.parameterIndex] = 0;  // used up
    LayerRun& run = layers_[layer];
    // Without a fade the state changes before the pose is written, so the new one shows in this
    // same pass. Its events come with the next evaluate().
    if (t.duration <= 0) {
        enterState(run, layer, t.toIndex, t.offset);
        return;
    }
    run.next = t.toIndex;
    run.nextTime = run.nextPrev = t.offset * stateLength(layer, t.toIndex);
    run.nextFresh = true;
    run.elapsed = 0;
    run.duration = t.duration;
}

// Stores pointers into the clip, not copies, so they last only as long as the clip does. When time
// runs backwards `to` is below `from` and no event is queued.
void Animator::queueEvents(int layer, int state, double from, double to, bool includeFrom) {
    const AnimatorState& s = controller_->layers[layer].states[state];
    if (!s.clip || s.clip->events.empty()) return;
    const AnimationClip* clip = s.clip.get();
    clip->forEachEvent(from, to, includeFrom, s.loop, [&](const AnimationEvent& e) {
        pending_.push_back({clip, &e.method});
    });
}

// No event method may be called in here: one could call setController() and replace layers_ while
// `r` still refers into it.
void Animator::evaluate(float dt) {
    ensureInit();
    if (!controller_ || !std::isfinite(dt)) return;
    ensureBound();
    dt *= speed;
    for (int li = 0; li < int(layers_.size()); ++li) {
        LayerRun& r = layers_[li];
        const AnimatorLayer& layer = controller_->layers[li];
        double step = r.hold ? 0.0 : dt;
        r.hold = false;
        r.prevTime = r.time;
        // Left to grow past the length even when looping, because exitReached() and the repeated
        // events count whole passes from it.
        r.time += step * stateSpeed(li, r.state);
        // Each stretch starts where the last one ended and leaves that point out, so an event
        // fires once: 0.58 to 0.61 takes the one at 0.6, and the next stretch begins after 0.61.
        queueEvents(li, r.state, r.prevTime, r.time, r.fresh);
        r.fresh = false;
        if (r.next >= 0) {
            r.nextPrev = r.nextTime;
            r.nextTime += step * stateSpeed(li, r.next);
            queueEvents(li, r.next, r.nextPrev, r.nextTime, r.nextFresh);
            r.nextFresh = false;
            r.elapsed += float(step);
            // The new state takes over with the clock it ran during the fade, so its motion does
            // not jump. Transitions are not tested during a fade, nor in the pass that ends it.
            if (r.elapsed >= r.duration) {
                r.state = r.next;
                r.time = r.nextTime;
                r.prevTime = r.nextPrev;
                r.next = -1;
            }
        } else {
            // Transitions from any state come first, then those from the current one.
            const AnimatorTransition* fire = nullptr;
            // The first transition that fits, in the controller's order, wins. One from any state
            // that leads to the current state is passed over unless canTransitionToSelf is set;
            // otherwise it could restart the state each frame while its conditions hold.
            for (int pass = 0; pass < 2 && !fire; ++pass)
                for (const AnimatorTransition& t : layer.transitions) {
                    bool fromHere = pass == 0 ? t.fromIndex < 0 &&
                                                    (t.toIndex != r.state || t.canTransitionToSelf)
                                              : t.fromIndex == r.state;
                    if (fromHere && (!t.hasExitTime || exitReached(li, t, r)) &&
                        conditionsHold(t)) {
                        fire = &t;
                        break;
                    }
                }
            if (fire) startTransition(li, *fire);
        }
        float weight = li == 0 ? 1.0f : layer.weight;
        bound_[li][r.state].apply(float(sampleTime(li, r.state, r.time)), weight);
        // Applied after the current state, with the fade's progress as its share: 0.2 s into a
        // fade of 0.5 s gives 0.4 of the layer's weight.
        if (r.next >= 0)
            bound_[li][r.next].apply(float(sampleTime(li, r.next, r.nextTime)),
                                     weight * (r.duration > 0 ? r.elapsed / r.duration : 1));
    }
}

void callAnimationEvent(GameObject& obj, const AnimationClip& clip, const std::string& method) {
    Ref<GameObject> alive(&obj);
    bool handled = false;
    // A called method may add or remove components or destroy the object, so `alive` is tested
    // first and the size is read again on each turn.
    for (size_t i = 0; alive && i < obj.components().size(); ++i) {
        Component* c = obj.components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        const auto& methods = c->typeInfo().methods;
        if (methods.find(method) == methods.end()) continue;
        handled = true;
        auto call = [&] { c->callMethod(method); };
        if (Engine::exists())
            guarded(*c, "an animation event", call);
        else
            call();
    }
    // The clip remembers the warning, so animators that share it warn once between them.
    if (!handled && alive && clip.firstWarning("event " + method))
        logWarning("Animation '" + clip.name + "' on '" + obj.path() +
                   "': no enabled component of the object has the method '" + method +
                   "' its event calls; nothing was called");
}

void Animator::dispatchEvents() {
    if (pending_.empty()) return;
    auto keep = controller_;  // an event may swap the controller; its clips stay until done
    // The swap leaves pending_ free: a method that resets this animator or queues new events does
    // not disturb the list being walked.
    dispatching_.swap(pending_);
    Ref<Component> self(this);
    for (const PendingEvent& e : dispatching_) {
        // A method may have destroyed this animator, in which case the remaining events are not
        // called.
        if (!self) break;
        callAnimationEvent(gameObject(), *e.clip, *e.method);
    }
    dispatching_.clear();
}

// Calls the events straight after this animator's own pose, without waiting for other animators.
void Animator::advance(float seconds) {
    evaluate(seconds);
    dispatchEvents();
}

}  // namespace eng
