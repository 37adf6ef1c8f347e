// The little beasts of the squashing step: each waves and hops about at random until it is
// touched; then a giant finger comes up from under the screen, squashes it and goes back
// down. BeastProgress wins the step once every beast of its group is squashed.
#pragma once

#include "audio/sound_definition.h"
#include "engine/core/component.h"
#include "input/pointer_events.h"

namespace eng {
class Animator;
}

namespace kc {

class BeastScript : public eng::Component, public ICustomPointerDownEvent {
    KC_COMPONENT(BeastScript)
public:
    enum class FingerState { nothing = 0, go_up = 1, smash = 2, godown = 3 };

    eng::Ref<eng::Animator> beastAnim;
    eng::Ref<eng::Animator> fingerAnim;
    eng::Ref<eng::GameObject> finger;               // hidden between squashes
    eng::Ref<eng::GameObject> fingerStartPosition;  // where the finger comes from
    eng::AssetRef<audio::SoundDefinition> squish;
    float randomJumpMin = 1, randomJumpMax = 2;    // seconds between hops
    float randomHelloMin = 4, randomHelloMax = 5;  // seconds between waves
    bool isBeast = true;                           // false: neither waves nor hops

    static constexpr float fingerSpeed = 20;  // world units per second
    static constexpr float jumpForce = 50;

    float fingerStartTime = 0;  // game time the finger's current trip began
    FingerState fingerState = FingerState::nothing;
    eng::Ref<eng::GameObject> underCamera;  // "UnderTheCamera", found on the first frame
    bool continueJump = false, continueHello = false;
    bool isDead = false;

    static void describe(eng::Fields<BeastScript>& f);

    void OnPointerDown(InputHandle& handle) override;
    void start() override;
    void update() override;

private:
    eng::Sequence jumps();
    eng::Sequence waves();
};

/// On the object whose children are the beasts: the step is won when all are squashed. Runs
/// after the beasts, so the win comes in the frame the last one is squashed.
class BeastProgress : public eng::Component {
    KC_COMPONENT_ORDER(BeastProgress, 1)
public:
    void update() override;
};

}  // namespace kc

KC_ENUM(kc::BeastScript::FingerState, {"nothing", 0}, {"go_up", 1}, {"smash", 2}, {"godown", 3})
