// Small step-scene components that turn the start and finish flags of task objects into
// visible progress and into the step's win: flag combiners, sub-tasks shown one at a time,
// delayed or load-time (de)activation, and the random layout of a scene's objects. They
// hold scene objects by weak reference and live and die with their scene.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace kc {

/// Own FinishState.isFinished = every active listed object is finished (true with none
/// active). Runs after the default-order task components.
class CheckIfAllFinished : public eng::Component {
    KC_COMPONENT_ORDER(CheckIfAllFinished, 1)
public:
    std::vector<eng::Ref<eng::GameObject>> finishableObjects;
    static void describe(eng::Fields<CheckIfAllFinished>& f) { KC_FIELDS(f, finishableObjects); }
    void update() override;
};

/// Own StartState.hasStarted = some active listed object has started.
class CheckIfAnyStarted : public eng::Component {
    KC_COMPONENT_ORDER(CheckIfAnyStarted, 1)
public:
    std::vector<eng::Ref<eng::GameObject>> startableObjects;
    static void describe(eng::Fields<CheckIfAnyStarted>& f) { KC_FIELDS(f, startableObjects); }
    void update() override;
};

/// Keeps `targetObj` active exactly while the own StartState has not started.
class ActivateIfNotStarted : public eng::Component {
    KC_COMPONENT(ActivateIfNotStarted)
public:
    eng::Ref<eng::GameObject> targetObj;
    static void describe(eng::Fields<ActivateIfNotStarted>& f) { KC_FIELDS(f, targetObj); }
    void update() override;
};

/// Activates `target` `delay` seconds of game time after being enabled; disabling stops
/// the wait, and enabling again waits the whole delay anew.
class DelayActivation : public eng::Component {
    KC_COMPONENT(DelayActivation)
public:
    eng::Ref<eng::GameObject> target;
    float delay = 0;  // seconds
    static void describe(eng::Fields<DelayActivation>& f) { KC_FIELDS(f, target, delay); }
    void onEnable() override;
    void onDisable() override;

private:
    eng::Sequence activateLater();
    eng::SequenceHandle running_{};
    bool isRunning_ = false;
};

/// Hides its own object when it wakes, for objects that the scene shows later.
class DeactivateAtLoad : public eng::Component {
    KC_COMPONENT(DeactivateAtLoad)
public:
    void awake() override;
};

/// On its first frame, picks one scenario at random and copies each of its templates at
/// its marker's world position, unrotated, under `parent`.
class ObjectScenarioManager : public eng::Component {
    KC_COMPONENT(ObjectScenarioManager)
public:
    struct TemplatePlacement {
        eng::Ref<eng::GameObject> template_;  // "template" in data
        eng::Ref<eng::GameObject> transform;  // marker: only its world position is used
        static void describe(eng::Fields<TemplatePlacement>& f) {
            f.field("template", &TemplatePlacement::template_)
                .field("transform", &TemplatePlacement::transform);
        }
    };
    struct Scenario {
        std::string name;  // for people reading the scene
        std::vector<TemplatePlacement> allTemplatesPos;
        static void describe(eng::Fields<Scenario>& f) { KC_FIELDS(f, name, allTemplatesPos); }
    };

    eng::Ref<eng::GameObject> parent;
    std::vector<Scenario> scenarios;
    static void describe(eng::Fields<ObjectScenarioManager>& f) { KC_FIELDS(f, parent, scenarios); }
    void start() override;
};

/// Sub-tasks shown one at a time: the children of its object, in order. When the shown
/// one's FinishState is finished the next is shown; the last one's finish wins the step
/// (and keeps setting success every frame after). With no children it logs a warning once
/// and does nothing.
class ObjectSequenceManager : public eng::Component {
    KC_COMPONENT(ObjectSequenceManager)
public:
    std::vector<eng::Ref<eng::GameObject>> allObjects;  // filled on the first frame
    int currentId = 0;
    static void describe(eng::Fields<ObjectSequenceManager>& f) {
        KC_STATE(f, allObjects, currentId);
    }
    void start() override;
    void update() override;
    /// Hides the shown sub-task and shows sub-task `id` (either may be out of range).
    void SetObject(int id);

private:
    eng::GameObject* at(int id) const;
};

}  // namespace kc
