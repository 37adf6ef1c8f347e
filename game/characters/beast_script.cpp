/*
 * Runs each beast from idling to squashed and counts the squashed ones for the step. Two timed
 * sequences drive the idle hops and waves until a touch clears their flags and sends the finger
 * off. From then on update() walks fingerState through go_up, smash and godown, sharing
 * fingerStartTime as the clock of both trips. BeastProgress reads only isDead, which is set when
 * the finger arrives, not at the touch.
 */
#include "game/characters/beast_script.h"

#include <cmath>

#include "audio/audio_system.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/flow/step_state.h"
#include "game/ui/task_message_sequence.h"

namespace kc {

void BeastScript::describe(eng::Fields<BeastScript>& f) {
    KC_FIELDS(f, beastAnim, fingerAnim, finger, fingerStartPosition, squish, randomJumpMin,
              randomJumpMax, randomHelloMin, randomHelloMax, isBeast);
    KC_STATE(f, fingerStartTime, fingerState, underCamera, continueJump, continueHello, isDead);
}

void BeastScript::start() {
    if (eng::GameObject* f = finger.get()) f->setActive(false);
    fingerState = FingerState::nothing;
    underCamera = eng::engine().find("UnderTheCamera");
    // Each flag is set before its sequence starts, because the loop tests it first and would
    // otherwise end at once.
    continueJump = true;
    startSequence(jumps());
    continueHello = true;
    startSequence(waves());
}

eng::Sequence BeastScript::jumps() {
    eng::Random& random = eng::engine().random;
    while (continueJump) {
        co_await eng::waitSeconds(random.range(randomJumpMin, randomJumpMax));
        // A touch may have come during the wait, so the flag is tested again before acting. With
        // isBeast false the loop goes on waiting without hopping.
        if (!continueJump || !isBeast) continue;
        if (auto* a = beastAnim.get()) a->setTrigger("beastMove");
        // One of nine directions, standing still included.
        const int x = random.range(-1, 2), y = random.range(-1, 2);
        // The force is not normalised: a diagonal hop gets about 70.7 in total, a straight one 50.
        if (auto* body = gameObject().getComponent<eng::Rigidbody2D>(); body && (x || y))
            body->addForce({jumpForce * float(x), jumpForce * float(y)});
    }
}

eng::Sequence BeastScript::waves() {
    eng::Random& random = eng::engine().random;
    while (continueHello) {
        co_await eng::waitSeconds(random.range(randomHelloMin, randomHelloMax));
        if (!continueHello || !isBeast) continue;
        if (auto* a = beastAnim.get()) a->setTrigger("beastHello");
    }
}

void BeastScript::OnPointerDown(InputHandle&) {
    // One trip at a time: touches during the finger's movement are ignored, and isDead keeps
    // refusing them after it has gone.
    if (fingerState != FingerState::nothing || isDead) return;
    continueJump = false;
    continueHello = false;
    if (auto* c = gameObject().getComponent<eng::Collider2D>()) c->setEnabled(false);
    if (auto* tasks = eng::engine().findObjectOfType<TaskMessageSequence>()) tasks->FinishTask(0);
    if (eng::GameObject* f = finger.get()) f->setActive(true);
    fingerState = FingerState::go_up;
    fingerStartTime = float(eng::engine().time.time);
}

void BeastScript::update() {
    eng::GameObject* start = fingerStartPosition.get();
    eng::GameObject* f = finger.get();
    if (!start || !f) return;
    eng::Transform& st = start->transform();
    // Only the height is taken over, each frame, so the trip's lower end follows that object while
    // x and z stay.
    if (const eng::GameObject* under = underCamera.get()) {
        const eng::Vec3 p = st.position();
        st.setPosition({p.x, under->transform().position().y, p.z});
    }
    const eng::Vec3 s = st.position(), b = transform().position();
    const float now = float(eng::engine().time.time);
    const float dist = (b - s).length();
    // The share of the trip covered, left unclamped so that t > 1 can signal arrival; d is the
    // clamped copy for positions. At distance 10 and speed 20, 0.25 seconds give 0.5. A zero
    // distance yields 2, which avoids the division and counts as arrived.
    const float t = dist > 0 ? (now - fingerStartTime) * fingerSpeed / dist : 2.0f;
    const float d = std::clamp(t, 0.0f, 1.0f);
    const float z = f->transform().position().z;
    if (fingerState == FingerState::go_up) {
        f->transform().setPosition(
            {s.x + d * (b.x - s.x), s.y + d * (b.y - s.y), s.z + d * (z - s.z)});
        if (t > 1) {
            fingerState = FingerState::smash;
            if (auto* a = fingerAnim.get()) a->setTrigger("ecrase");
            audio::AudioSystem::Play(squish, gameObject(), 1, 1);
            isDead = true;
            if (auto* body = gameObject().getComponent<eng::Rigidbody2D>()) {
                // A hop may still be carrying the beast; stopping it and making it kinematic keeps
                // forces from moving it under the finger.
                body->setVelocity({0, 0});
                body->setBodyType(eng::RigidbodyType2D::Kinematic);
            }
        }
    } else if (fingerState == FingerState::godown) {
        f->transform().setPosition(
            {b.x + d * (s.x - b.x), b.y + d * (s.y - b.y), z + d * (s.z - z)});
        if (t > 1) {
            fingerState = FingerState::nothing;
            f->setActive(false);
        }
    }
    const eng::Animator* fa = fingerAnim.get();
    if (fa && fingerState == FingerState::smash && fa->currentStateName(0) == "doigt_after") {
        // The clock restarts here so that the way down begins at t = 0 on the next update.
        fingerStartTime = now;
        fingerState = FingerState::godown;
        if (auto* a = beastAnim.get()) a->setTrigger("beastDied");
    }
}

void BeastProgress::update() {
    int dead = 0, all = 0;
    for (auto& child : gameObject().children()) {
        // Every direct child counts, so one without a BeastScript holds the win back, while a
        // group with no children satisfies 0 == 0.
        ++all;
        if (const auto* beast = child->getComponent<BeastScript>(); beast && beast->isDead) ++dead;
    }
    if (dead == all)
        if (StepState* step = StepState::instance.get()) step->success = true;
}

}  // namespace kc
