/*
 * Two components share waterActivated: TouchWater raises it on a touch and times it out, and
 * LoadSceneIfWaterTouched adds up the frames in which it is set, then asks for the next scene.
 */
#include "game/kitchen/washing/touch_water.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/flow/game_scene_manager.h"

namespace kc {

namespace {
constexpr const char* kFullFlow = "tropcoule";
}

void TouchWater::start() {
    if (waterFeedback) waterFeedback->setActive(false);
}

void TouchWater::OnPointerDown(InputHandle&) {
    if (waterActivated) return;
    const eng::Animator* a = waterAnimator.get();
    // Any state but full flow, or a missing animator, ignores the touch.
    if (!a || a->currentStateName(0) != kFullFlow) return;
    waterActivated = true;
    timeUntilDeactivation = maxActiveTime;
}

void TouchWater::update() {
    timeUntilDeactivation -= eng::engine().time.deltaTime;
    // The timer keeps falling below zero while idle; the next accepted touch sets it afresh.
    if (timeUntilDeactivation <= 0) waterActivated = false;
    if (eng::GameObject* f = waterFeedback.get(); f && f->activeSelf() != waterActivated)
        f->setActive(waterActivated);
}

void LoadSceneIfWaterTouched::update() {
    const TouchWater* water = waterObject.get();
    if (!water || !water->waterActivated) return;
    waterActivatedTime += eng::engine().time.deltaTime;
    // The sum is not reset between touches: 0.6 and 0.5 seconds of washing together pass the
    // limit.
    if (waterActivatedTime <= kWashSeconds) return;
    // Asked again every frame until this scene is gone, as a scene switch takes a frame.
    if (GameSceneManager* m = GameSceneManager::instance.get()) {
        GameSceneUtils::LoadScene(*m, scene, this);
    } else if (!reportedNoManager_) {
        eng::logError(describeSelf() + ": no GameSceneManager to move on to the next scene");
        reportedNoManager_ = true;
    }
}

}  // namespace kc
