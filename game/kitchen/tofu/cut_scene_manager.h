// The tofu step's watcher: it hands the block on the board to the knife, and when that block
// is cut to nothing it brings the second one (the renew and side animations); the second
// emptied block wins the step.
#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "game/kitchen/tofu/tofu_touch_script.h"

namespace kc {

class CutSceneManager : public eng::Component {
    KC_COMPONENT(CutSceneManager)
public:
    eng::Ref<eng::GameObject> knife;
    eng::Ref<eng::GameObject> currentCutGroup;  // the block on the board, or none
    eng::Ref<eng::Animator> renewAnim;          // trigger "apporte"
    eng::Ref<eng::Animator> sideAnim;           // trigger "leave_side_tofu"
    int objectsFinishedCount = 0;
    std::vector<TofuTouchScript*> cutItems;  // refilled each frame

    static void describe(eng::Fields<CutSceneManager>& f) {
        KC_FIELDS(f, knife, currentCutGroup, renewAnim, sideAnim);
        KC_STATE(f, objectsFinishedCount);
    }
    void update() override;
};

}  // namespace kc
