/*
 * Runs the carrot's part of the step: it slides in from the left, drops, waits to be grated to
 * nothing, and after a short delay marks the step finished. step() decides when to move on and
 * requests the next state; enter() does the work that belongs to a change, such as switching the
 * body between kinematic and dynamic. CarotteDemoPath reads the state to run its demonstration
 * only during Playing.
 */
#include "game/kitchen/grating/grater_carotte_state.h"

#include <stdexcept>

#include "audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "game/flow/step_state.h"
#include "game/kitchen/grating/grate_carrot.h"

namespace kc {

GrateCarrot* GraterCarotteState::carrot() {
    auto* c = gameObject().getComponent<GrateCarrot>();
    // Callers must cope with null; the error is logged once, though step() asks every frame.
    if (!c && !reportedNoCarrot_) {
        eng::logError(describeSelf() + ": the carrot needs a GrateCarrot beside this component");
        reportedNoCarrot_ = true;
    }
    return c;
}

void GraterCarotteState::onEnable() {
    // The machine restarts: the carrot comes in again from off screen.
    fsm.SetTarget(State::Uninitialized);
    State from, to;
    if (fsm.UpdateAndChange(from, to)) enter(from, to);
    // Goes straight on to Entering, so the carrot is already placed off screen when enabling ends
    // rather than a frame later.
    step();
}

void GraterCarotteState::update() {
    step();
}

void GraterCarotteState::step() {
    GrateCarrot* c = carrot();
    switch (fsm.currentState) {
        case State::Uninitialized:
            fsm.SetTarget(State::Entering);
            break;
        case State::Entering:
            if (c) {
                // A point 0.2 behind the back end: 5.2 behind the centre for length 10. Once it is
                // past the left screen edge, the whole carrot is in view on that side. Without a
                // main camera, play starts at once.
                const eng::Vec3 behind =
                    transform().transformPoint({-(c->length * 0.5f + 0.2f), 0, 0});
                eng::Camera* cam = eng::Camera::main();
                if (!cam || cam->worldToViewportPoint(behind).x >= 0) fsm.SetTarget(State::Playing);
            }
            break;
        case State::Playing:
            // GrateCarrot clamps fill at 0, so a fully grated carrot meets this exactly.
            if (c && c->fill <= 0) fsm.SetTarget(State::WaitingForFinish);
            break;
        case State::WaitingForFinish:
            if (fsm.stateTime > kFinishDelay) fsm.SetTarget(State::Finished);
            break;
        case State::Finished:
            break;
        default:
            throw std::out_of_range(describeSelf() + ": state " +
                                    std::to_string(int(fsm.currentState)) + " is out of range");
    }
    // One change at most is taken per call, after the switch, so each state's entry work runs
    // before its own case is looked at.
    State from, to;
    if (fsm.UpdateAndChange(from, to)) enter(from, to);
}

void GraterCarotteState::enter(State from, State to) {
    auto* body = gameObject().getComponent<eng::Rigidbody2D>();
    if (from == State::Entering && body) body->setIsKinematic(false);  // it drops
    if (to == State::Entering) {
        // Just off the left edge of the screen, sliding in.
        const float len = carrot() ? carrot()->length : 0;
        // With the left edge at x = -8 and length 10 the centre goes to -14, leaving the front end
        // one unit outside. Without a camera the carrot keeps its x.
        eng::Vec3 p = transform().position();
        if (eng::Camera* cam = eng::Camera::main())
            p.x = cam->viewportToWorldPoint({0, 0.5f, 0}).x - len * 0.5f - 1;
        transform().setPosition(p);
        if (body) {
            // Kinematic, it slides at a steady speed without falling.
            body->setIsKinematic(true);
            body->setVelocity({kEnterSpeed, 0});
        }
    }
    if (to == State::Finished) {
        // The end sound must outlast this object, which may be switched off once the step is
        // finished.
        if (audio::SoundInstance* s = audio::AudioSystem::Play(endSound, gameObject(), 1, 1))
            s->destroyWhenOwnerInactiveOrDestroyed = false;
        if (auto* done = gameObject().getComponent<FinishState>()) done->isFinished = true;
    }
}

}  // namespace kc
