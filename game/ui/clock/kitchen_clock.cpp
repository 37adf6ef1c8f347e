#include "game/ui/clock/kitchen_clock.h"

#include "engine/anim/animator.h"
#include "engine/render/ui_graphics.h"
#include "game/flow/game_state.h"
#include "game/flow/persistent_data.h"
#include "game/flow/step_state.h"

namespace kc {

namespace {
// Before the main scene's game state exists the clock reads as a game not begun.
float progress() {
    return GameState::instance ? GameState::instance->timeProgress() : 0.0f;
}
}  // namespace

void ClockFill::update() {
    if (auto* image = gameObject().getComponent<eng::ui::Image>())
        image->fillAmount = 1 - progress();
}

void ClockCursor::update() {
    gameObject().transform().setLocalRotation(eng::Quat::turnDegrees(progress() * 360));
}

void ClockHurryUp::update() {
    if (auto* anim = gameObject().getComponent<eng::Animator>())
        anim->setFloat("hurry", progress());
}

void SmallClockHurryUp::update() {
    if (auto* anim = gameObject().getComponent<eng::Animator>())
        anim->setBool("hurryUp", progress() > kThreshold);
}

void SetClockEndReachedAnimation::update() {
    if (auto* anim = gameObject().getComponent<eng::Animator>())
        anim->setBool("endReached", progress() >= 1);
}

void ClockEnterWhenGameRunning::update() {
    auto* anim = gameObject().getComponent<eng::Animator>();
    const GameState* gs = GameState::instance.get();
    if (!anim || !gs) return;
    // Left to right, stopping at the first false part: the step state is read only while a
    // game runs unpaused, and its absence keeps the clock where it is.
    bool in = gs->isSessionStarted && !gs->isPaused;
    if (in) {
        const StepState* step = StepState::instance.get();
        if (!step) return;
        in = !step->success && gs->timeSinceEnd() < kOvertimeShown;
    }
    anim->setBool("isIn", in);
}

void HideClockInCalmPlay::awake() {
    // Before the children wake, so none of them starts a sound.
    if (PersistentData::CalmPlay()) gameObject().setActive(false);
}

}  // namespace kc
