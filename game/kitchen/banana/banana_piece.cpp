/*
 * Runs one slice as a small state machine. A pointer press only sets a flag; the next update lets
 * stateLogic choose a target state from that flag, the counter's unlock and the time spent in the
 * state, then enter applies the one-off effects of the change, and last the tint is eased. The
 * counter reads flipCount and isDone from here, while the wok's child list tells a taken slice
 * which bodies to push. Slices taken fully burnt are added to the game state for a later scene.
 */
#include "game/kitchen/banana/banana_piece.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/audio_system.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/game_state.h"
#include "game/kitchen/banana/banana_piece_counter.h"
#include "game/kitchen/banana/wok_script.h"
#include "game/ui/task_message_sequence.h"

namespace kc {

namespace {
constexpr float kPi = 3.14159265f;
// Pushes closer than this have no direction.
constexpr float kMinPushDistance = 1e-5f;
}  // namespace

void BananaPiece::describe(eng::Fields<BananaPiece>& f) {
    KC_FIELDS(f, wok, bananaBaseColor, bananaOkColor, bananaGrilledColor, myFinalTofu, touchSound,
              takeSound, grillSound, grillTime);
    KC_STATE(f, anim, indicatorAnim, unlockFinishCooking, hasClicked, grilled, flipCount);
    // grilled grows by dt / grillTime, so a zero here would divide by zero and a negative value
    // would never burn.
    f.check(
        "grillTime", [](const BananaPiece& p) { return p.grillTime > 0; }, "a time above 0");
}

// The renderer is expected on the same object as the slice's animator, so this returns null until
// start has found that animator.
eng::SpriteRenderer* BananaPiece::sprite() const {
    auto* a = anim.get();
    return a ? a->gameObject().getComponent<eng::SpriteRenderer>() : nullptr;
}

// Order below the slice decides the roles: the first animator found is the slice's, the second the
// indicator's. Reordering those children swaps them.
void BananaPiece::start() {
    std::vector<eng::Animator*> animators;
    gameObject().getComponentsInChildren(animators, true);
    anim = animators.size() > 0 ? animators[0] : nullptr;
    indicatorAnim = animators.size() > 1 ? animators[1] : nullptr;
    if (animators.size() < 2)
        eng::logWarning(describeSelf() + ": needs the slice's animator and the indicator's below " +
                        "it; found " + std::to_string(animators.size()));
    if (auto* s = sprite()) s->color = bananaBaseColor;

    eng::Engine& e = eng::engine();
    if (auto* body = gameObject().getComponent<eng::Rigidbody2D>()) {
        // The direction is picked in 3D and its z dropped, so the push varies in strength: (0.6,
        // 0, 0.8) gives a force of 600 along x, not the full 1000.
        const eng::Vec3 d = e.random.onUnitSphere();
        body->addForce({kPushForce * d.x, kPushForce * d.y});
    }
    transform().setRotation(eng::Quat::turnDegrees(e.random.range(-10.0f, 10.0f)));
}

// The touch sound plays in whatever state the slice is, but the press itself waits for update. One
// that arrives during a flip is dropped there, not saved for later.
void BananaPiece::OnPointerDown(InputHandle&) {
    audio::AudioSystem::Play(touchSound, gameObject(), 1, 1);
    hasClicked = true;
}

void BananaPiece::update() {
    const float dt = eng::engine().time.deltaTime;
    stateLogic(dt);
    State from, to;
    if (fsm.UpdateAndChange(from, to)) enter(from, to);

    // Two pulses a second while ready: at 0.125 s the sine is 1 and u is 1 (ready colour), at
    // 0.375 s u is 0 (base colour). In other states u stays 0.
    float u = 0;
    if (fsm.currentState == State::Cooked)
        u = (std::sin(4 * kPi * float(eng::engine().time.time)) + 1) / 2;
    // The burnt colour is blended over the pulse, so the pulse fades out as grilled nears 1.
    const eng::Color target = eng::lerp(eng::lerp(bananaBaseColor, bananaOkColor, u),
                                        bananaGrilledColor, std::clamp(grilled, 0.0f, 1.0f));
    // Closes a share of the gap each frame, 20% at a dt of 0.02. The clamp keeps frames longer
    // than 0.1 s from overshooting the target.
    if (auto* s = sprite()) s->color = eng::lerp(s->color, target, std::clamp(10 * dt, 0.0f, 1.0f));
    // Cleared last, after stateLogic has seen it, so one press causes at most one change.
    hasClicked = false;
}

void BananaPiece::stateLogic(float dt) {
    switch (fsm.currentState) {
        case State::Uninitialized:
            fsm.SetTarget(State::Cooking);
            break;
        case State::Cooking:
            if (unlockFinishCooking) fsm.SetTarget(State::Cooked);
            if (hasClicked) fsm.SetTarget(State::Flipping);  // a press wins over the unlock
            break;
        case State::Cooked:
            // With the default grillTime of 0.3 a slice is fully burnt about 2.3 s after it became
            // ready. Comparing the value before and after the step plays the sound once, on the
            // frame that reaches 1.
            if (fsm.stateTime > kBurnDelay) {
                const float before = grilled;
                grilled = std::clamp(grilled + dt / grillTime, 0.0f, 1.0f);
                if (before < 1 && grilled >= 1)
                    audio::AudioSystem::Play(grillSound, gameObject(), 1, 1);
            }
            if (hasClicked) {
                fsm.SetTarget(State::Done);
                pushOthers();
            }
            break;
        case State::Flipping:
            // The flip has no timer: it ends when the animator reports its resting state, so this
            // name must match the one in the animator.
            if (auto* a = anim.get(); a && a->currentStateName(0) == "tofu_chill")
                fsm.SetTarget(State::Cooking);
            break;
        case State::Done:
            break;
    }
}

// Gives the wok's other slices the same force whatever their distance: an offset of (3, 4) has
// length 5 and yields (600, 800). Without a wok or its holder nothing is pushed.
void BananaPiece::pushOthers() {
    auto* w = wok.get();
    auto* holder = w ? w->pieces.get() : nullptr;
    if (!holder) return;
    const eng::Vec3 here = transform().position();
    for (const auto& child : holder->children()) {
        if (child.get() == &gameObject()) continue;
        auto* body = child->getComponent<eng::Rigidbody2D>();
        if (!body) continue;
        const eng::Vec3 d = child->transform().position() - here;
        const float len = d.length();
        // Skipped because dividing by a length near zero would give a huge or undefined force.
        if (len <= kMinPushDistance) continue;
        body->addForce({kPushForce * d.x / len, kPushForce * d.y / len});
    }
}

// Called once per state change. The indicator is switched off on leaving Cooked, whichever state
// follows.
void BananaPiece::enter(State from, State to) {
    if (from == State::Cooked)
        if (auto* a = indicatorAnim.get()) a->setBool("indicate", false);
    switch (to) {
        case State::Cooked:
            if (auto* a = indicatorAnim.get()) a->setBool("indicate", true);
            eng::engine().trace("banana.ready", {{"slice", gameObject().name()}});
            break;
        case State::Flipping:
            // The counter compares the sum of these between frames to shorten its wait.
            ++flipCount;
            if (auto* hints = eng::engine().findObjectOfType<TaskMessageSequence>())
                hints->FinishTask(0);
            else if (!warnedNoHints_) {
                warnedNoHints_ = true;
                eng::logWarning(describeSelf() +
                                ": no TaskMessageSequence in the open scenes; "
                                "the flip leaves the hint alone");
            }
            if (auto* a = anim.get()) a->setTrigger("do_the_flep");
            break;
        case State::Done: {
            eng::GameObject* finalLook = myFinalTofu.get();
            // Only a fully burnt slice counts: one taken at 0.9 keeps its final look's own colour
            // and leaves the count alone.
            if (grilled >= 1) {
                if (auto* state = GameState::instance.get()) ++state->grilledBananaCount;
                if (finalLook)
                    if (auto* s = finalLook->getComponentInChildren<eng::SpriteRenderer>(true))
                        s->color = bananaGrilledColor;
            }
            // The counter updates earlier in the frame, so this slice is not yet included: with
            // four slices taken in separate frames the values are 0, 0.25, 0.5 and 0.75.
            const auto* counter = gameObject().getComponentInParent<BananaPieceCounter>();
            const float pitch = counter ? counter->progress() : 0;
            // The slice is deactivated just below, which would otherwise end its own take sound.
            if (auto* sound = audio::AudioSystem::Play(takeSound, gameObject(), 1, pitch))
                sound->destroyWhenOwnerInactiveOrDestroyed = false;
            if (finalLook) finalLook->setActive(true);
            gameObject().setActive(false);
            break;
        }
        default:
            break;
    }
}

}  // namespace kc
