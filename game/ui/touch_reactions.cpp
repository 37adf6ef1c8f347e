/*
 * Gives scene objects their reactions to touches and to the passing of time. Pointer handlers set
 * animator triggers, push or release rigid bodies and play sounds, while the self-running tickles
 * are sequences started in start that wait between rounds. Missing animators, bodies and sounds
 * are skipped, so a reaction runs with whatever its object has. The idle timer and the picture
 * sequence are polled in update, and the latter passes its progress to the step's StartState and
 * FinishState.
 */
#include "game/ui/touch_reactions.h"

#include "audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_scene_manager.h"
#include "game/flow/step_state.h"

namespace kc {

namespace {

void play(const eng::AssetRef<audio::SoundDefinition>& sound, eng::GameObject& owner) {
    if (sound) audio::AudioSystem::Play(sound, owner, 1, 1);
}

}  // namespace

void ObjectTouched::start() {
    animator = gameObject().getComponent<eng::Animator>();
    startSequence(tickle());
}

void ObjectTouched::squish(bool on) {
    if (eng::Animator* a = animator.get()) a->setBool("squish", on);
}

// With the default times the first tickle comes after 2 seconds and the next ones 10 to 20 seconds
// apart. The first does not depend on canTickle.
eng::Sequence ObjectTouched::tickle() {
    co_await eng::waitSeconds(firstWaitingTime);
    if (eng::Animator* a = animator.get()) a->setTrigger("tickling");
    while (canTickle) {
        co_await eng::waitSeconds(
            eng::engine().random.range(minRangeWaitingTime, maxRangeWaitingTime));
        // canTickle may have been cleared during the wait, so it is read again before the trigger
        // is set.
        if (!canTickle) break;
        if (eng::Animator* a = animator.get()) a->setTrigger("tickling");
    }
}

void EcraseDeco::Down() {
    if (auto* a = gameObject().getComponent<eng::Animator>()) a->setTrigger("ecrase");
    play(downSound, gameObject());
}

void EcraseDeco::Up() {
    if (auto* a = gameObject().getComponent<eng::Animator>()) a->setTrigger("release");
    play(upSound, gameObject());
}

void EcraseDecoTickle::start() {
    startSequence(tickle());
}

eng::Sequence EcraseDecoTickle::tickle() {
    for (;;) {
        // Looked up anew each round, so the sequence ends by itself once the EcraseDeco is gone.
        EcraseDeco* deco = gameObject().getComponent<EcraseDeco>();
        if (!deco) co_return;
        deco->Down();
        co_await eng::waitSeconds(0.2);
        // The component may have been removed during the 0.2 second wait, so the pointer from
        // before it is not used again.
        if (EcraseDeco* d = gameObject().getComponent<EcraseDeco>()) d->Up();
        co_await eng::waitSeconds(
            eng::engine().random.range(minRangeWaitingTime, maxRangeWaitingTime));
    }
}

void tworeactions::start() {
    animator = gameObject().getComponent<eng::Animator>();
    fois = 0;
}

// `fois` grows on release, so a press sees the number of releases so far. An object named "cat"
// plays "cat" on the first touch and "cat2" on the second, which also switches its collider off;
// from 2 on a press does nothing.
void tworeactions::OnPointerDown(InputHandle&) {
    eng::Animator* a = animator.get();
    if (fois == 0) {
        if (a) a->play(gameObject().name(), -1);
    } else if (fois == 1) {
        if (a) a->play(gameObject().name() + "2", -1);
        if (auto* c = gameObject().getComponent<eng::Collider2D>()) c->setEnabled(false);
    }
}

void AddForceOnClick::OnPointerDown(InputHandle&) {
    // Picks the side of the push: a draw below 5 goes toward positive x, the rest toward negative
    // x.
    const float direction = eng::engine().random.range(0, 10) < 5 ? 1.0f : -1.0f;
    if (auto* body = gameObject().getComponent<eng::Rigidbody2D>())
        body->addForce({direction * strength, 0}, eng::ForceMode2D::Impulse);
    play(sound, gameObject());
}

void IsKinematicOnClick::start() {
    myRigid = gameObject().getComponent<eng::Rigidbody2D>();
}

void IsKinematicOnClick::OnPointerDown(InputHandle&) {
    // Nothing here sets the type back, so one press is enough and later ones set the same value.
    if (eng::Rigidbody2D* body = myRigid.get()) body->setBodyType(eng::RigidbodyType2D::Dynamic);
}

void OnClickAnimatorTrigger::start() {
    if (!anim || triggerName.empty()) eng::logError("public values can't be null");
}

void OnClickAnimatorTrigger::OnPointerDown(InputHandle&) {
    eng::Animator* a = anim.get();
    if (!a || triggerName.empty()) return;
    eng::logMessage("wo");
    a->setTrigger(triggerName);
}

void idleScript::start() {
    lastIdleBreak = float(eng::engine().time.time);
}

void idleScript::update() {
    const eng::Engine& e = eng::engine();
    const float t = float(e.time.time);
    bool input = e.input.anyKeyDown() || e.input.mouseButtonDown(0) || e.input.mouseButtonDown(1) ||
                 e.input.mouseButtonDown(2);
    // Only the frame in which a finger goes down counts; a finger that stays down does not restart
    // the timer again.
    for (const eng::Touch& touch : e.input.touches())
        if (touch.phase == eng::TouchPhase::Began) input = true;
    if (input) {
        lastIdleBreak = t;
        return;
    }
    // With a threshold of 60 and the last input at 100 seconds, nothing happens up to and
    // including 160.
    if (t - lastIdleBreak <= thresholdWhenStartIdleScene) return;
    GameSceneManager* manager = GameSceneManager::instance.get();
    const std::string first = SceneUtils::NameFromBuildIndex(1);
    // Without the comparison of names, the first scene would be loaded again on each idle frame
    // while it is already showing.
    if (manager && !first.empty() && manager->currentSceneName() != first)
        manager->LoadScene(first, this);
}

void Touchgonextsprite::start() {
    animator = gameObject().getComponent<eng::Animator>();
    // Coming back from the Donate scene, the sequence starts at its end, so the update below
    // reports the step as finished at once.
    if (const GameSceneManager* m = GameSceneManager::instance.get();
        m && m->previousSceneName() == GameSceneUtils::GetSceneName(GameScene::Donate))
        step = float(numberOfFrames);
    // Run here as well so that the picture and both step states match `step` before the first
    // regular update.
    update();
}

void Touchgonextsprite::update() {
    const int frames = numberOfFrames > 0 ? numberOfFrames : 1;
    // Replayed on each frame at a fixed fraction, which holds the animation on one picture: with 4
    // pictures, one tap gives 0.25 and two give 0.5.
    if (eng::Animator* a = animator.get()) a->play("miam", 0, step / float(frames));
    if (auto* s = gameObject().getComponent<StartState>()) s->hasStarted = step > 0;
    if (auto* f = gameObject().getComponent<FinishState>()) f->isFinished = step >= float(frames);
}

}  // namespace kc
