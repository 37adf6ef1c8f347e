/*
 * Coordinates the leaves through one list sorted at start. In the physics step it reads the torque
 * the held leaf put on itself and passes a share to the others; after the updates it marks the
 * front leaf, lets the last one go and reports to the step state and the hint.
 */
#include "game/kitchen/cabbage/chou_move_script.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody2d.h"
#include "game/flow/step_state.h"
#include "game/kitchen/cabbage/leaf.h"
#include "game/ui/task_message_sequence.h"

namespace kc {

void ChouMoveScript::describe(eng::Fields<ChouMoveScript>& f) {
    KC_STATE(f, leaves);
}

int ChouMoveScript::GetAliveCount() const {
    int n = 0;
    for (const auto& l : leaves)
        if (l && l->isAlive()) ++n;
    return n;
}

void ChouMoveScript::start() {
    std::vector<Leaf*> found = gameObject().getComponentsInChildren<Leaf>();
    // Stable, so leaves at equal depth keep the order they were found in and the front leaf stays
    // predictable.
    std::stable_sort(found.begin(), found.end(), [](const Leaf* a, const Leaf* b) {
        return a->transform().position().z < b->transform().position().z;
    });
    leaves.assign(found.begin(), found.end());
    messages_ = eng::engine().findObjectOfType<TaskMessageSequence>();
}

void ChouMoveScript::fixedUpdate() {
    int held = -1;
    float sum = 0;
    for (size_t i = 0; i < leaves.size(); ++i) {
        Leaf* l = leaves[i].get();
        if (!l) continue;
        if (held < 0 && l->isGrabbed) held = static_cast<int>(i);
        sum += l->grabTorque;
    }
    if (sum == 0) return;
    for (size_t i = 0; i < leaves.size(); ++i) {
        Leaf* l = leaves[i].get();
        if (!l || !l->isAlive() || l->isGrabbed || !l->body()) continue;
        // The share falls with distance in the list: with leaf 0 held at torque 60, leaf 1 gets
        // 60, leaf 2 gets 30 and leaf 3 gets 20. The held leaf was skipped above, so the divisor
        // is not zero; with none held, held is -1 and the divisor is i + 1.
        l->body()->addTorque(sum / static_cast<float>(std::abs(static_cast<int>(i) - held)));
    }
}

void ChouMoveScript::lateUpdate() {
    bool frontFound = false;
    for (const auto& ref : leaves) {
        Leaf* l = ref.get();
        if (!l) continue;
        const bool front = !frontFound && l->isAlive();
        l->grabOnPressedFlag = front;
        frontFound = frontFound || front;
    }
    // Counted before the last leaf is killed, and the checks below use this same number.
    const int alive = GetAliveCount();
    if (alive == 1)
        for (const auto& ref : leaves)
            if (ref && ref->isAlive()) ref->Kill();
    // Only ever set: the leaves never come back, and a win by other means (the editor key,
    // the debug skip) must not be taken back on the next frame.
    if (StepState* step = StepState::instance.get(); step && alive < 2) step->success = true;
    if (alive < static_cast<int>(leaves.size())) {
        if (TaskMessageSequence* m = messages_.get()) {
            m->FinishTask(0);
        } else if (!reportedNoMessages_) {
            eng::logError(describeSelf() + ": no TaskMessageSequence in the scene; the hint stays");
            reportedNoMessages_ = true;
        }
    }
}

}  // namespace kc
