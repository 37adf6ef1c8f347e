/*
 * Chains three components by activating objects: CheckEndScript polls the ingredients' states and
 * activates the start object, a press there activates the roll-over, and ZipScript then reads the
 * pointer each frame until the step is won. The floor links both ends: its position is handed to
 * ZipScript before the ingredients raise it, and ZipScript puts it back on winning. Hints go
 * through TaskMessageSequence and the win through StepState, and both may be absent.
 */
#include "game/kitchen/rolling/roll_over.h"

#include <algorithm>
#include <stdexcept>

#include "audio/audio_system.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/step_state.h"
#include "game/kitchen/rolling/move_ingredient.h"
#include "game/ui/task_message_sequence.h"
#include "input/touch_input_manager.h"

namespace kc {

namespace {
constexpr const char* kFloorName = "bottomCollider";
constexpr const char* kFoldName = "rollOverSprite";
constexpr const char* kCharacterName = "ptitbout";

TaskMessageSequence* messages() {
    return eng::engine().findObjectOfType<TaskMessageSequence>();
}

eng::Animator* animatorOf(const char* name) {
    eng::GameObject* o = eng::engine().find(name);
    return o ? o->getComponentInChildren<eng::Animator>(true) : nullptr;
}
}  // namespace

void CheckEndScript::describe(eng::Fields<CheckEndScript>& f) {
    KC_FIELDS(f, ingredientsContainer, startZip);
    KC_STATE(f, ingredients);
}

// The ingredients are gathered once, so one added to the container later is not waited for.
void CheckEndScript::start() {
    if (eng::GameObject* c = ingredientsContainer.get()) {
        std::vector<MoveIngredient*> found = c->getComponentsInChildren<MoveIngredient>();
        ingredients.assign(found.begin(), found.end());
    } else {
        eng::logError(describeSelf() + ": field \"ingredientsContainer\" names no object");
    }
    // The roll-over sleeps until the filling is in; the floor's place is taken now.
    ZipScript* zip = nullptr;
    // Follows startZip to its StartZipScript, then to zipObj and its ZipScript. A missing link
    // leaves zip null, and ZipScript::awake has to look the floor up itself.
    if (eng::GameObject* s = startZip.get())
        if (auto* starter = s->getComponent<StartZipScript>())
            if (eng::GameObject* z = starter->zipObj.get()) zip = z->getComponent<ZipScript>();
    if (zip) zip->RememberFloor(eng::engine().find(kFloorName));
}

void CheckEndScript::update() {
    switch (fsm.currentState) {
        case State::Playing: {
            // Starts true, so an empty list finishes on the first update; references that are gone
            // are skipped and do not hold the step up.
            bool all = true;
            for (const auto& i : ingredients)
                if (i && i->state() != MoveIngredient::State::Finished) all = false;
            if (all) fsm.SetTarget(State::Finished);
            break;
        }
        case State::Finished:
            break;
        default:
            throw std::out_of_range("CheckEndScript: state out of range");
    }
    State from, to;
    // Only the change into Finished passes, and no case leads out of that state, so the hint, the
    // start object and the invitation come once.
    if (!fsm.UpdateAndChange(from, to) || to != State::Finished || from == to) return;
    if (TaskMessageSequence* m = messages()) m->StartTask(1);
    if (eng::GameObject* s = startZip.get()) s->setActive(true);
    if (eng::Animator* a = animatorOf(kCharacterName)) a->setTrigger("invite");
}

void StartZipScript::OnPointerDown(InputHandle&) {
    if (eng::GameObject* z = zipObj.get()) z->setActive(true);
}

void ZipScript::describe(eng::Fields<ZipScript>& f) {
    KC_FIELDS(f, wrap);
    KC_STATE(f, rollOver, height, collider, bottomCollider, bottomColliderPos, soundNotYet);
}

void ZipScript::RememberFloor(eng::GameObject* floor) {
    // A null floor leaves haveFloorPos_ false, which lets awake try again.
    if (!floor) return;
    bottomCollider = floor;
    bottomColliderPos = floor->transform().position();
    haveFloorPos_ = true;
}

void ZipScript::awake() {
    // Must not replace a position already handed over: by now the floor may stand higher.
    if (!haveFloorPos_) RememberFloor(eng::engine().find(kFloorName));
}

void ZipScript::start() {
    soundNotYet = false;
    rollOver = animatorOf(kFoldName);
    collider = gameObject().getComponent<eng::Collider2D>();
    // The height is measured once and serves as the scale of Progress, while the top edge there is
    // read from the live bounds.
    if (eng::Collider2D* c = collider.get()) height = std::abs(c->bounds().h);
    if (!collider || height <= 0)
        eng::logError(describeSelf() + ": needs a Collider2D with a height on its object");
    if (!rollOver)
        eng::logError(describeSelf() + ": no animator on an object named \"rollOverSprite\"");
}

float ZipScript::Progress(float y) const {
    const eng::Collider2D* c = collider.get();
    if (!c || height <= 0) return 0;
    const eng::Rect b = c->bounds();
    // With bounds y = -2 and h = 4 the top is at 2: a pointer at y = 1 gives 0.25, one at -1.4
    // gives 0.85, and one above the top gives 0.
    return std::clamp((b.y + b.h - y) / height, 0.0f, 1.0f);
}

void ZipScript::update() {
    const float progress = Progress(TouchInputManager::worldPos().y);
    if (progress > kBeganAt) {
        if (TaskMessageSequence* m = messages()) m->FinishTask(1);
        if (eng::GameObject* p = eng::engine().find(kCharacterName))
            for (auto* r : p->getComponentsInChildren<eng::SpriteRenderer>()) r->setEnabled(false);
    }
    // Progress is recomputed from the pointer rather than accumulated, so moving back up opens the
    // fold again.
    if (eng::Animator* a = rollOver.get()) a->play("over_roll", -1, progress);
    if (progress > kBeganAt && !soundNotYet) {
        audio::AudioSystem::Play(wrap, gameObject(), 1, 1);
        soundNotYet = true;
    }
    if (progress >= kWonAt) {
        // Ends these updates, which leaves the fold at its last pose; RollingDemonstration also
        // reads the disabled component as its Done phase.
        setEnabled(false);
        if (eng::GameObject* floor = bottomCollider.get())
            floor->transform().setPosition(bottomColliderPos);
        if (StepState* step = StepState::instance.get()) step->success = true;
    }
}

}  // namespace kc
