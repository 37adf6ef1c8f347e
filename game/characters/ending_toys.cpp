/*
 * Implements four independent components: one makes a single random choice at start, the other
 * three turn pointer events into animator changes and sounds. They share no state with each other.
 * The drinker and the bag split their work between events and frames: the pointer handlers set a
 * timer or a position, and update() acts on it.
 */
#include "game/characters/ending_toys.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_system.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "input/input_handle.h"

namespace kc {

void ActivateCorrectMadame::start() {
    auto& children = gameObject().children();
    const int variants = std::min<int>(3, int(children.size()));
    if (variants == 0) return;
    const int chosen = eng::engine().random.range(0, variants);
    // The chosen child is left as the scene set it; it is not switched on here.
    for (int i = 0; i < int(children.size()); ++i)
        if (i != chosen) children[size_t(i)]->setActive(false);
}

void drinkMadame::OnPointerDown(InputHandle&) {
    if (auto* a = gameObject().getComponent<eng::Animator>()) a->setBool("click", true);
    audio::AudioSystem::Play(slurpSound, gameObject(), 1, 1);
}

void drinkMadame::OnPointerUp(InputHandle&) {
    if (auto* a = gameObject().getComponent<eng::Animator>()) a->setBool("click", false);
    // Each release restarts the countdown, so releases at 0 s and 0.6 s give one sigh at about 1.6
    // s. A new press does not stop it.
    waitingForPfiou = true;
    remainingWaitTime = 1;
}

void drinkMadame::update() {
    if (remainingWaitTime > 0) remainingWaitTime -= eng::engine().time.deltaTime;
    // The time stays at or below 0 once it has run out, so the flag is what limits the sigh to one
    // per countdown.
    if (remainingWaitTime <= 0 && waitingForPfiou) {
        audio::AudioSystem::Play(pfiouSound, gameObject(), 1, 1);
        waitingForPfiou = false;
    }
}

void pousserVerre::OnPointerDown(InputHandle&) {
    auto* a = gameObject().getComponent<eng::Animator>();
    // A touch during any other animator state neither counts nor sounds, so quick taps cannot use
    // up the pushes.
    if (!a || a->currentStateName(0) != "posey") return;
    a->setTrigger("pousser");
    audio::AudioSystem::Play(impactSound, gameObject(), 1, 1);
    // With the default of 2, the second counted push sets "dead" along with its "pousser" trigger.
    if (++currentImpact >= maxImpactBeforeDead) a->setBool("dead", true);
}

void pousserVerre::FallSound() {
    audio::AudioSystem::Play(fallingSound, gameObject(), 1, 1);
}

void SacANuScript::start() {
    playedSound = false;
    frames_ = numberOfFrame;
    if (numberOfFrame <= 0) {
        eng::logError("Need number of frame");
        frames_ = 1;  // each release then opens the bag a whole animation further
    }
    anim = gameObject().getComponent<eng::Animator>();
    if (const auto* box = gameObject().getComponent<eng::Collider2D>()) {
        // The box is measured once, here: one reaching from y 2 to y 6 gives start 6, end 2 and
        // distance 4. Without a collider the distance stays 0 and OnUpdateGrab does nothing.
        const eng::Rect b = box->bounds();
        collidStart = b.y + b.h;
        collidEnd = b.y;
        maxDistance = std::abs(collidStart - collidEnd);
    }
    currentPercentage = 0;
}

void SacANuScript::update() {
    // Playing from the stored position every frame holds the animation there instead of letting it
    // run on.
    if (eng::Animator* a = anim.get()) a->play("sac_a_nu", -1, currentPercentage);
}

void SacANuScript::OnStartGrab(InputHandle&) {}

void SacANuScript::OnUpdateGrab(InputHandle& handle) {
    if (maxDistance <= 0) return;
    // With start 6 and distance 4, a pointer at y 5 gives (6 - 5) / 4 = 0.25. That is past 0.1, so
    // the sound plays, once per grab.
    currentPercentage = (collidStart - handle.position().y) / maxDistance;
    if (!playedSound && currentPercentage > 0.1f) {
        audio::AudioSystem::Play(sound, gameObject(), 1, 1);
        playedSound = true;
    }
}

void SacANuScript::OnEndGrab(InputHandle&) {
    playedSound = false;
    currentPercentage += 1.0f / float(frames_);
}

}  // namespace kc
