// One banana slice in the wok. It cooks until the counter unlocks it, then it is ready: its
// indicator shows and its tint pulses toward the ready colour; left there, it starts to
// burn two seconds later. A press on a slice that is not ready flips it (and shortens the
// counter's wait); a press on a ready one takes it out: the others are pushed aside, its
// final look shows and the take sound rises in pitch with the task's progress.
//
// The slice object carries a dynamic body and the collider the pointer hits; below it are
// the slice's sprite with its animator (trigger "do_the_flep", resting state "tofu_chill")
// and the indicator with its own animator (bool "indicate"), found in that order.
#pragma once

#include "audio/sound_definition.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/flow/fsm.h"
#include "input/pointer_events.h"

namespace eng {
class Animator;
class SpriteRenderer;
}  // namespace eng

namespace kc {

class WokScript;

class BananaPiece : public eng::Component, public ICustomPointerDownEvent {
    KC_COMPONENT(BananaPiece)
public:
    enum class State { Uninitialized = 0, Cooking = 1, Cooked = 2, Flipping = 3, Done = 4 };

    /// Seconds a ready slice waits before it starts to burn.
    static constexpr float kBurnDelay = 2;
    /// Force on each other slice when one is taken, and on a slice as it starts.
    static constexpr float kPushForce = 1000;

    eng::Ref<WokScript> wok;
    eng::Color bananaBaseColor{1, 1, 1, 1};
    eng::Color bananaOkColor{1, 1, 1, 1};
    eng::Color bananaGrilledColor{1, 1, 1, 1};
    eng::Ref<eng::Animator> anim;           // found on the first frame
    eng::Ref<eng::Animator> indicatorAnim;  // found on the first frame
    eng::Ref<eng::GameObject> myFinalTofu;
    eng::AssetRef<audio::SoundDefinition> touchSound;
    eng::AssetRef<audio::SoundDefinition> takeSound;
    eng::AssetRef<audio::SoundDefinition> grillSound;
    bool unlockFinishCooking = false;  // set by the counter: the slice may become ready
    bool hasClicked = false;           // pressed since the last update
    float grilled = 0;                 // 0 to 1: how burnt
    float grillTime = 0.3f;            // seconds from 0 to 1 once burning has begun
    int flipCount = 0;
    FSM<State> fsm;

    static void describe(eng::Fields<BananaPiece>& f);

    bool isDone() const { return fsm.currentState == State::Done; }
    State state() const { return fsm.currentState; }

    void OnPointerDown(InputHandle& handle) override;
    void start() override;
    void update() override;

private:
    void stateLogic(float dt);
    void enter(State from, State to);
    void pushOthers();
    eng::SpriteRenderer* sprite() const;
    bool warnedNoHints_ = false;
};

}  // namespace kc

KC_ENUM(kc::BananaPiece::State, {"Uninitialized", 0}, {"Cooking", 1}, {"Cooked", 2},
        {"Flipping", 3}, {"Done", 4})
