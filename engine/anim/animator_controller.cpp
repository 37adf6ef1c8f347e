/*
 * Loads an animator controller from JSON and turns it into a machine that can be run by index.
 * parse reads the fields with object references disallowed, then check validates the result and
 * replaces names by positions: the default state, both ends of a transition, speed parameters and
 * condition parameters. The first problem ends the load through ctx.fail with the JSON path and
 * what was expected. The field loader at the end accepts a controller as null, a file path or an
 * inline object, and the last two are checked on the way in.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>

namespace eng {

void AnimatorController::describe(Fields<AnimatorController>& f) {
    KC_FIELDS(f, parameters, layers);
}

// Linear search that returns the first match, or -1 if there is none. check relies on the
// first-match rule to detect duplicate names.
int AnimatorLayer::stateIndex(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return int(i);
    return -1;
}

int AnimatorController::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

// The keys are kept in the controller itself, so animators sharing one controller object also
// share its warnings. warned_ is mutable because asking counts as a use of a const asset.
bool AnimatorController::firstWarning(const std::string& key) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return false;
    warned_.push_back(key);
    return true;
}

// --- loading -------------------------------------------------------------------------------

namespace {

/// Assets hold no scene references; restored however the load ends.
struct NoObjects {
    LoadContext& ctx;
    bool was;
    explicit NoObjects(LoadContext& c) : ctx(c), was(c.allowsObjects()) {
        ctx.setAllowsObjects(false);
    }
    ~NoObjects() { ctx.setAllowsObjects(was); }
};

template <class T>
std::string namesOf(const std::vector<T>& list) {
    std::string out;
    for (auto& x : list) out += (out.empty() ? "" : ", ") + x.name;
    return out;
}

// These texts finish the error message for a rejected mode, so they have to change together with
// modeFits.
const char* modesFor(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool:
            return "If or IfNot for a Bool parameter";
        case AnimatorParameterType::Trigger:
            return "If for a Trigger parameter";
        case AnimatorParameterType::Int:
            return "Greater, Less, Equals or NotEquals for an Int parameter";
        case AnimatorParameterType::Float:
            return "Greater or Less for a Float parameter";
    }
    return "";
}

// Int takes every mode except the two boolean ones. Float also loses Equals and NotEquals, and a
// Trigger accepts If alone, so IfNot on a Trigger fails the load.
bool modeFits(AnimatorParameterType t, ConditionMode m) {
    switch (t) {
        case AnimatorParameterType::Bool:
            return m == ConditionMode::If || m == ConditionMode::IfNot;
        case AnimatorParameterType::Trigger:
            return m == ConditionMode::If;
        case AnimatorParameterType::Int:
            return m != ConditionMode::If && m != ConditionMode::IfNot;
        case AnimatorParameterType::Float:
            return m == ConditionMode::Greater || m == ConditionMode::Less;
    }
    return false;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::parse(const Json& j, LoadContext& ctx,
                                                              const std::string& jsonPath) {
    if (!j.is_object())
        ctx.fail(jsonPath, "a controller { \"parameters\": [...], \"layers\": [...] }");
    auto a = std::make_shared<AnimatorController>();
    {
        // The inner block ends the guard as soon as the fields are read. For an inline controller
        // the same ctx goes on loading the surrounding data, which gets its former setting back.
        NoObjects guard(ctx);
        a->typeInfo().loadFields(j, a.get(), ctx, jsonPath, {"type", "name"});
    }
    // describe does not list the name, so it is read by hand. A name that is not a string is
    // ignored rather than reported.
    if (j.contains("name") && j["name"].is_string()) a->name = j["name"].get<std::string>();
    a->check(ctx, jsonPath);
    return a;
}

std::shared_ptr<AnimatorController> AnimatorController::loadFile(const std::string&,
                                                                 const std::string& path,
                                                                 LoadContext& ctx,
                                                                 const std::string& jsonPath) {
    return parse(ctx.assets()->readJson(path), ctx, jsonPath);
}

// The order matters: parameters are verified before states and conditions look them up, and a
// layer's states before its default state and transitions. The stored indices are positions in
// these vectors, so reordering, adding or removing entries later makes them stale until check runs
// again.
void AnimatorController::check(LoadContext& ctx, const std::string& jp) {
    for (size_t i = 0; i < parameters.size(); ++i) {
        std::string pp = jp + "/parameters/" + std::to_string(i) + "/name";
        if (parameters[i].name.empty()) ctx.fail(pp, "a parameter name");
        // The lookup gives the first holder of the name, so a repeat finds an earlier index. With
        // "id" at 0 and again at 2, the entry at 2 gets 0 back and fails.
        if (parameterIndex(parameters[i].name) != int(i))
            ctx.fail(pp, "a name no other parameter has (\"" + parameters[i].name + "\" is taken)");
    }
    if (layers.empty()) ctx.fail(jp + "/layers", "at least one layer");
    for (size_t li = 0; li < layers.size(); ++li) {
        AnimatorLayer& layer = layers[li];
        std::string lp = jp + "/layers/" + std::to_string(li);
        if (layer.states.empty()) ctx.fail(lp + "/states", "at least one state");
        for (size_t si = 0; si < layer.states.size(); ++si) {
            AnimatorState& s = layer.states[si];
            std::string sp = lp + "/states/" + std::to_string(si);
            if (s.name.empty()) ctx.fail(sp + "/name", "a state name");
            if (layer.stateIndex(s.name) != int(si))
                ctx.fail(sp + "/name",
                         "a name no other state of the layer has (\"" + s.name + "\" is taken)");
            // Reset first, so that -1 reliably means no speed parameter even when check runs a
            // second time.
            s.speedParameterIndex = -1;
            if (!s.speedParameter.empty()) {
                int pi = parameterIndex(s.speedParameter);
                if (pi < 0 || parameters[pi].type != AnimatorParameterType::Float)
                    ctx.fail(
                        sp + "/speedParameter",
                        "a Float parameter of this controller, not \"" + s.speedParameter + "\"");
                s.speedParameterIndex = pi;
            }
        }
        std::string stateNames = namesOf(layer.states);
        // Index 0 is valid here because a layer without states has already failed.
        layer.defaultIndex = 0;
        if (!layer.defaultState.empty()) {
            layer.defaultIndex = layer.stateIndex(layer.defaultState);
            if (layer.defaultIndex < 0)
                ctx.fail(lp + "/defaultState", "one of the layer's states (" + stateNames +
                                                   "), not \"" + layer.defaultState + "\"");
        }
        for (size_t ti = 0; ti < layer.transitions.size(); ++ti) {
            AnimatorTransition& t = layer.transitions[ti];
            std::string tp = lp + "/transitions/" + std::to_string(ti);
            // -1 means any state, but it is also what stateIndex returns for an unknown name. The
            // next test therefore looks at the text as well, so a misspelt state cannot pass as
            // "*".
            t.fromIndex = t.from == "*" ? -1 : layer.stateIndex(t.from);
            if (t.from != "*" && t.fromIndex < 0)
                ctx.fail(tp + "/from", "a state of the layer (" + stateNames +
                                           ") or \"*\" for any state, not \"" + t.from + "\"");
            t.toIndex = layer.stateIndex(t.to);
            if (t.toIndex < 0)
                ctx.fail(tp + "/to",
                         "a state of the layer (" + stateNames + "), not \"" + t.to + "\"");
            if (!t.hasExitTime && t.conditions.empty())
                ctx.fail(tp,
                         "conditions or an exit time (without either it would fire every frame)");
            if (t.exitTime < 0) ctx.fail(tp + "/exitTime", "a normalised time of 0 or more");
            if (t.duration < 0) ctx.fail(tp + "/duration", "a cross-fade of 0 seconds or more");
            for (size_t ci = 0; ci < t.conditions.size(); ++ci) {
                AnimatorCondition& c = t.conditions[ci];
                std::string cp = tp + "/conditions/" + std::to_string(ci);
                c.parameterIndex = parameterIndex(c.parameter);
                if (c.parameterIndex < 0)
                    ctx.fail(cp + "/parameter", "a parameter of this controller (" +
                                                    namesOf(parameters) + "), not \"" +
                                                    c.parameter + "\"");
                // Indexing is valid only because fail throws for an unknown parameter and never
                // returns here with -1.
                AnimatorParameterType type = parameters[c.parameterIndex].type;
                if (!modeFits(type, c.mode)) ctx.fail(cp + "/mode", modesFor(type));
            }
        }
    }
}

// A boolean becomes 1 or 0, the form in which bools and triggers are held at run time; anything
// else must load as a float. So "default": true gives 1.
void FieldTraits<ParameterValue>::load(const Json& j, ParameterValue& v, LoadContext& c,
                                       const std::string& p) {
    if (j.is_boolean())
        v.value = j.get<bool>() ? 1.0f : 0.0f;
    else
        FieldTraits<float>::load(j, v.value, c, p);
}

void FieldTraits<AssetRef<AnimatorController>>::load(const Json& j, AssetRef<AnimatorController>& v,
                                                     LoadContext& c, const std::string& p) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (j.is_string()) {
        std::string path = j.get<std::string>();
        if (!c.assets())
            c.fail(p, "an inline controller (there is no content to load \"" + path + "\" from)");
        try {
            v = c.assets()->load<AnimatorController>(path);
        } catch (const DataError& e) {
            // An error about the named file as a whole, with no path inside it, is reported at the
            // field that named it. An error deeper in, say at /layers/0/states, is rethrown
            // unchanged so that it still points into the controller file.
            if (e.file() == path && e.path().empty())
                c.fail(p,
                       "an existing controller file, not \"" + path + "\" (" + e.expected() + ")");
            throw;
        }
        return;
    }
    v = AnimatorController::parse(j, c, p);
}

}  // namespace eng
