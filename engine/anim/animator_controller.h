// AnimatorController: the state machine an Animator runs. Named parameters (Float, Int, Bool,
// Trigger) drive transitions between named states, each playing a clip, in one or more
// layers. The names are the contract between game code and the assets.
//
// Data ("anim/door.controller.json", or inline in an Animator's "controller" field):
//   { "parameters": [ {"name": "isOpen", "type": "Bool"}, {"name": "ah", "type": "Trigger"},
//                     {"name": "id", "type": "Int", "default": 2} ],
//     "layers": [ {
//       "name": "Base", "defaultState": "closed",           // default: the first state
//       "states": [ {"name": "closed", "clip": "anim/door_closed.json", "loop": true},
//                   {"name": "opening", "clip": "anim/door_opening.json", "speed": 1.5} ],
//       "transitions": [
//         {"from": "closed", "to": "opening", "conditions": [{"parameter": "isOpen", "mode":
//         "If"}],
//          "duration": 0.1},
//         {"from": "opening", "to": "open", "hasExitTime": true, "exitTime": 1},
//         {"from": "*", "to": "closed", "conditions": [{"parameter": "ah", "mode": "If"}]} ] } ] }
//
// Transitions: "from" is a state name or "*" (any state; checked first). All conditions must
// hold; with hasExitTime the state must also have played to exitTime (normalised: 1 = one
// pass of its clip; below 1 on a looping state, that point of every pass or later).
// duration is in seconds of cross-fade; offset the normalised time the new state starts at.
// A trigger is used up by the transition it fires. Condition modes: If / IfNot (Bool,
// Trigger), Greater / Less (Float, Int), Equals / NotEquals (Int).
//
// Loading checks the whole machine: unknown states or parameters, modes that do not fit
// their parameter, transitions that would fire every frame (no condition and no exit time)
// are DataErrors naming the file, the path inside it and what was expected.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/asset.h"
#include "engine/core/fields.h"

namespace eng {
enum class AnimatorParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
enum class ConditionMode { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEquals = 5 };
}  // namespace eng

// Before the structs whose inline descriptions load them.
KC_ENUM(eng::AnimatorParameterType, {"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3})
KC_ENUM(eng::ConditionMode, {"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4},
        {"NotEquals", 5})

namespace eng {

/// A number or a boolean in data.
struct ParameterValue {
    float value = 0;
    bool operator==(const ParameterValue&) const = default;
};

template <>
struct FieldTraits<ParameterValue> {
    static void load(const Json& j, ParameterValue& v, LoadContext& c, const std::string& p);
    static Json save(const ParameterValue& v) { return v.value; }
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    ParameterValue defaultValue;
    static void describe(Fields<AnimatorParameter>& f) {
        f.field("name", &AnimatorParameter::name)
            .field("type", &AnimatorParameter::type)
            .field("default", &AnimatorParameter::defaultValue);
    }
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
    int parameterIndex = -1;  // set when the controller is checked
    static void describe(Fields<AnimatorCondition>& f) { KC_FIELDS(f, parameter, mode, threshold); }
};

struct AnimatorTransition {
    std::string from;  ///< a state, or "*" for any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;                ///< normalised
    float duration = 0;                ///< seconds
    float offset = 0;                  ///< normalised start of the new state
    bool canTransitionToSelf = false;  ///< any-state transitions only
    int fromIndex = -1, toIndex = -1;  // set when checked; fromIndex -1 = any state
    static void describe(Fields<AnimatorTransition>& f) {
        KC_FIELDS(f, from, to, conditions, hasExitTime, exitTime, duration, offset,
                  canTransitionToSelf);
    }
};

struct AnimatorState {
    std::string name;
    AssetRef<AnimationClip> clip;  ///< none: an empty state of one second
    float speed = 1;
    /// A Float parameter multiplying the speed, if named.
    std::string speedParameter;
    bool loop = false;
    int speedParameterIndex = -1;
    static void describe(Fields<AnimatorState>& f) {
        KC_FIELDS(f, name, clip, speed, speedParameter, loop);
    }
};

struct AnimatorLayer {
    std::string name;
    /// How much of the layers below this one it overrides (the first layer always 1).
    float weight = 1;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultIndex = 0;  // set when checked
    static void describe(Fields<AnimatorLayer>& f) {
        KC_FIELDS(f, name, weight, defaultState, states, transitions);
    }
    int stateIndex(std::string_view state) const;
};

class AnimatorController : public Asset {
    KC_ASSET(AnimatorController)
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    static void describe(Fields<AnimatorController>& f);

    int parameterIndex(std::string_view name) const;

    /// Reads a controller and checks it; DataError (naming ctx's file and `jsonPath`) if bad.
    static std::shared_ptr<AnimatorController> parse(const Json& j, LoadContext& ctx,
                                                     const std::string& jsonPath);
    /// Loading from a file goes through parse (the asset store calls this).
    static std::shared_ptr<AnimatorController> loadFile(const std::string& fullPath,
                                                        const std::string& path, LoadContext& ctx,
                                                        const std::string& jsonPath);
    /// Checks the machine and links names to indices (parse does this).
    void check(LoadContext& ctx, const std::string& jsonPath);

    /// True the first time it is asked about `key`: warnings about this controller go out once.
    bool firstWarning(const std::string& key) const;

private:
    mutable std::vector<std::string> warned_;
};

/// Controllers named in data (a file path or an inline object) are checked as they load.
template <>
struct FieldTraits<AssetRef<AnimatorController>> {
    static void load(const Json& j, AssetRef<AnimatorController>& v, LoadContext& c,
                     const std::string& p);
    static Json save(const AssetRef<AnimatorController>& v) {
        return v ? Json(v->path.empty() ? v->name : v->path) : Json();
    }
};

}  // namespace eng
