/*
 * Carries task flags up to the step's win. Tasks raise FinishState or StartState on their own
 * objects, the combiners fold the listed flags into the one on theirs, and ObjectSequenceManager
 * watches the FinishState of the sub-task it shows, so a combiner can sit on a sub-task made of
 * several tasks. The last sub-task sets StepState's success, which StepState acts on in its own
 * update.
 */
#include "game/flow/progress_behaviours.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/flow/step_state.h"

namespace kc {

// The combiners read flags that default-order task components write in the same frame.

void CheckIfAllFinished::update() {
    bool all = true;
    for (auto& obj : finishableObjects) {
        if (!obj || !obj->activeSelf()) continue;
        auto* fs = obj->getComponent<FinishState>();
        // An active object without a FinishState holds the whole group back, whereas a hidden one
        // is left out of the count.
        if (!fs || !fs->isFinished) {
            all = false;
            break;
        }
    }
    // Written every frame, so the result drops back to false if a listed object becomes
    // unfinished.
    if (auto* own = gameObject().getComponent<FinishState>()) own->isFinished = all;
}

void CheckIfAnyStarted::update() {
    bool any = false;
    for (auto& obj : startableObjects) {
        if (!obj || !obj->activeSelf()) continue;
        auto* ss = obj->getComponent<StartState>();
        if (ss && ss->hasStarted) {
            any = true;
            break;
        }
    }
    if (auto* own = gameObject().getComponent<StartState>()) own->hasStarted = any;
}

void ActivateIfNotStarted::update() {
    auto* ss = gameObject().getComponent<StartState>();
    if (!targetObj || !ss) return;
    const bool want = !ss->hasStarted;
    if (targetObj->activeSelf() != want) targetObj->setActive(want);
}

void DelayActivation::onEnable() {
    running_ = startSequence(activateLater());
    isRunning_ = true;
}

void DelayActivation::onDisable() {
    // After the wait has run out, running_ refers to a finished sequence, so the flag decides
    // whether there is anything to stop.
    if (isRunning_) stopSequence(running_);
    isRunning_ = false;
}

eng::Sequence DelayActivation::activateLater() {
    co_await eng::waitSeconds(delay);
    // Cleared before the activation, so that if waking the target disables this component,
    // onDisable does not stop the sequence still running here.
    isRunning_ = false;
    if (target) target->setActive(true);
}

void DeactivateAtLoad::awake() {
    gameObject().setActive(false);
}

void ObjectScenarioManager::start() {
    if (scenarios.empty()) return;
    eng::Engine& e = eng::engine();
    // The index stays valid only if range leaves out its upper bound; the early return above keeps
    // an empty list from getting here.
    const Scenario& chosen = scenarios[size_t(e.random.range(0, int(scenarios.size())))];
    for (size_t i = 0; i < chosen.allTemplatesPos.size(); ++i) {
        const TemplatePlacement& p = chosen.allTemplatesPos[i];
        if (!p.template_ || !p.transform) {
            eng::logError(describeSelf() + ": scenario \"" + chosen.name + "\", allTemplatesPos[" +
                          std::to_string(i) + "] needs both \"template\" and \"transform\"");
            // A bad entry costs only its own object; the rest of the scenario is still laid out.
            continue;
        }
        eng::GameObject* made =
            e.instantiate(*p.template_, p.transform->transform().position(), eng::Quat{});
        made->setParent(parent.get(), true);
    }
}

eng::GameObject* ObjectSequenceManager::at(int id) const {
    // Null stands for "nothing shown", which lets SetObject and update cope with an empty list or
    // a bad id.
    if (id < 0 || id >= int(allObjects.size())) return nullptr;
    return allObjects[size_t(id)].get();
}

void ObjectSequenceManager::start() {
    for (size_t i = 0; i < gameObject().childCount(); ++i) {
        eng::GameObject* child = gameObject().child(i);
        child->setActive(false);
        allObjects.push_back(child);
    }
    if (allObjects.empty())
        eng::logWarning(describeSelf() + ": no child objects to show as sub-tasks");
    SetObject(0);
}

void ObjectSequenceManager::SetObject(int id) {
    if (auto* shown = at(currentId)) shown->setActive(false);
    currentId = id;
    if (auto* next = at(id)) next->setActive(true);
}

void ObjectSequenceManager::update() {
    eng::GameObject* shown = at(currentId);
    auto* fs = shown ? shown->getComponent<FinishState>() : nullptr;
    // A shown sub-task without a FinishState never advances, so the sequence stays on it.
    if (!fs || !fs->isFinished) return;
    // With 3 children, finishing 0 or 1 shows the next one, while finishing 2 sets success.
    if (currentId < int(allObjects.size()) - 1) {
        SetObject(currentId + 1);
    } else if (StepState::instance) {
        StepState::instance->success = true;
    }
}

}  // namespace kc
