/*
 * Passes the current block to the knife each frame, then watches its pieces for the Ejected state
 * that MoveKnife sets. Counting goes on only after currentCutGroup has been set again.
 */
#include "game/kitchen/tofu/cut_scene_manager.h"

#include <algorithm>

#include "game/flow/step_state.h"
#include "game/kitchen/tofu/move_knife.h"

namespace kc {

void CutSceneManager::update() {
    eng::GameObject* block = currentCutGroup.get();
    if (eng::GameObject* k = knife.get())
        if (auto* mover = k->getComponent<MoveKnife>()) mover->currentCutGroup = block;
    if (!block) return;

    cutItems.clear();
    block->getComponentsInChildren(cutItems);
    const bool emptied = std::all_of(cutItems.begin(), cutItems.end(), [](const auto* t) {
        return t->state == TofuTouchScript::State::Ejected;
    });
    if (!emptied) return;
    ++objectsFinishedCount;
    if (objectsFinishedCount > 1) {
        if (StepState* step = StepState::instance.get()) step->success = true;
        // Flow components that wait for the task's finish flag see it too.
        if (auto* finish = gameObject().getComponent<FinishState>()) finish->isFinished = true;
    } else {
        if (eng::Animator* a = renewAnim.get()) a->setTrigger("apporte");
        if (eng::Animator* a = sideAnim.get()) a->setTrigger("leave_side_tofu");
    }
    // Without this the same emptied block would be counted again next frame, reach 2 and win the
    // step with one block.
    currentCutGroup = nullptr;
}

}  // namespace kc
