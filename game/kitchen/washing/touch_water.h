// The running water: touched while it flows fully (its animator's state "tropcoule"), it
// starts the washing feedback for `maxActiveTime` seconds. A touch while washing is on does
// not make it last longer.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "game/flow/game_scene.h"
#include "input/pointer_events.h"

namespace kc {

class TouchWater : public eng::Component, public ICustomPointerDownEvent {
    KC_COMPONENT(TouchWater)
public:
    eng::Ref<eng::Animator> waterAnimator;    // its first layer's "tropcoule" is full flow
    eng::Ref<eng::GameObject> waterFeedback;  // shown while washing
    bool waterActivated = false;
    float maxActiveTime = 5;  // seconds one touch keeps the washing on
    float timeUntilDeactivation = 0;

    static void describe(eng::Fields<TouchWater>& f) {
        KC_FIELDS(f, waterAnimator, waterFeedback, maxActiveTime);
        KC_STATE(f, waterActivated, timeUntilDeactivation);
    }

    void OnPointerDown(InputHandle& handle) override;
    void start() override;
    void update() override;
};

/// Moves on to `scene` once the water has been washed in for more than a second in all,
/// over as many touches as it takes.
class LoadSceneIfWaterTouched : public eng::Component {
    KC_COMPONENT(LoadSceneIfWaterTouched)
public:
    eng::Ref<TouchWater> waterObject;
    GameScene scene = GameScene::None;
    float waterActivatedTime = 0;  // seconds of washing counted so far

    static constexpr float kWashSeconds = 1;

    static void describe(eng::Fields<LoadSceneIfWaterTouched>& f) {
        KC_FIELDS(f, waterObject, scene);
        KC_STATE(f, waterActivatedTime);
    }
    void update() override;

private:
    bool reportedNoManager_ = false;
};

}  // namespace kc
