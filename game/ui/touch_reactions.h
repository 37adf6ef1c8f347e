// Objects that answer a touch: decorations that squish and tickle themselves, a kick, a fall,
// an animation on a tap, two reactions and then none, a picture sequence that advances one
// picture per tap (food being eaten), and the idle timer that goes back to the first scene.
#pragma once

#include <string>

#include "audio/sound_definition.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/physics/rigidbody2d.h"
#include "input/pointer_events.h"

namespace kc {

// Squishes while a pointer is down on it and tickles itself at random intervals. The animator
// needs a bool "squish" and a trigger "tickling" for these to show.
class ObjectTouched : public eng::Component,
                      public ICustomPointerDownEvent,
                      public ICustomPointerUpEvent,
                      public ICustomPointerOutEvent {
    KC_COMPONENT(ObjectTouched)
public:
    eng::Ref<eng::Animator> animator;
    std::string name;
    // All in seconds: the wait before the first tickle, then the bounds of the random wait before
    // each later one.
    float firstWaitingTime = 2, minRangeWaitingTime = 10, maxRangeWaitingTime = 20;
    // Clearing this ends the tickle sequence at its next check; setting it again does not restart
    // it, as only start does that.
    bool canTickle = true;
    static void describe(eng::Fields<ObjectTouched>& f) {
        KC_FIELDS(f, animator, name, firstWaitingTime, minRangeWaitingTime, maxRangeWaitingTime,
                  canTickle);
    }
    void start() override;
    void OnPointerDown(InputHandle&) override { squish(true); }
    void OnPointerUp(InputHandle&) override { squish(false); }
    // Leaving ends the squish too, since a pointer that slides off may be released somewhere else.
    void OnPointerOut(InputHandle&) override { squish(false); }

private:
    void squish(bool on);
    eng::Sequence tickle();
};

// A decoration pressed flat by Down and let go by Up, each with its own animator trigger and
// optional sound. Pointer events and EcraseDecoTickle go through the same two methods, so both
// look and sound alike.
class EcraseDeco : public eng::Component,
                   public ICustomPointerDownEvent,
                   public ICustomPointerUpEvent,
                   public ICustomPointerOutEvent {
    KC_COMPONENT(EcraseDeco)
public:
    eng::AssetRef<audio::SoundDefinition> downSound, upSound;
    static void describe(eng::Fields<EcraseDeco>& f) {
        KC_FIELDS(f, downSound, upSound);
        // Registered by name so that a scene action, such as one in a SpriteButton's list, can
        // call them.
        f.method("Down", &EcraseDeco::Down).method("Up", &EcraseDeco::Up);
    }
    void Down();
    void Up();
    void OnPointerDown(InputHandle&) override { Down(); }
    void OnPointerUp(InputHandle&) override { Up(); }
    void OnPointerOut(InputHandle&) override { Up(); }
};

// Presses the EcraseDeco on the same object by itself: once at start, then again after each random
// wait. Without an EcraseDeco the sequence ends straight away.
class EcraseDecoTickle : public eng::Component {
    KC_COMPONENT(EcraseDecoTickle)
public:
    // Bounds in seconds of the pause between an Up and the next Down.
    float minRangeWaitingTime = 5, maxRangeWaitingTime = 10;
    static void describe(eng::Fields<EcraseDecoTickle>& f) {
        KC_FIELDS(f, minRangeWaitingTime, maxRangeWaitingTime);
    }
    void start() override;

private:
    eng::Sequence tickle();
};

// Answers the first touch with one animation and the second with another, then no more. The
// animator needs states named after the object, the second with "2" added.
class tworeactions : public eng::Component,
                     public ICustomPointerDownEvent,
                     public ICustomPointerUpEvent {
    KC_COMPONENT(tworeactions)
public:
    eng::Ref<eng::Animator> animator;
    // Releases counted so far; start sets it back to 0.
    int fois = 0;
    static void describe(eng::Fields<tworeactions>& f) {
        KC_FIELDS(f, animator);
        KC_STATE(f, fois);
    }
    void start() override;
    void OnPointerDown(InputHandle&) override;
    // Counting on release rather than on press keeps the number steady for the whole touch that is
    // being answered.
    void OnPointerUp(InputHandle&) override { ++fois; }
};

// Kicks the object's rigid body sideways, to a random side, on each press. The sound plays even
// when there is no body.
class AddForceOnClick : public eng::Component, public ICustomPointerDownEvent {
    KC_COMPONENT(AddForceOnClick)
public:
    // Size of the impulse along x; the sign comes from the random draw.
    float strength = 3;
    eng::AssetRef<audio::SoundDefinition> sound;
    static void describe(eng::Fields<AddForceOnClick>& f) { KC_FIELDS(f, strength, sound); }
    void OnPointerDown(InputHandle&) override;
};

// Hands the body over to the physics simulation on a press, for instance to let a hanging object
// fall. The body is looked up once in start.
class IsKinematicOnClick : public eng::Component, public ICustomPointerDownEvent {
    KC_COMPONENT(IsKinematicOnClick)
public:
    eng::Ref<eng::Rigidbody2D> myRigid;
    static void describe(eng::Fields<IsKinematicOnClick>& f) { KC_FIELDS(f, myRigid); }
    void start() override;
    void OnPointerDown(InputHandle&) override;
};

// Sets one chosen trigger on a chosen animator, which may belong to another object. If either
// setting is missing, start logs an error and presses are ignored.
class OnClickAnimatorTrigger : public eng::Component, public ICustomPointerDownEvent {
    KC_COMPONENT(OnClickAnimatorTrigger)
public:
    eng::Ref<eng::Animator> anim;
    std::string triggerName;
    static void describe(eng::Fields<OnClickAnimatorTrigger>& f) {
        KC_FIELDS(f, anim, triggerName);
    }
    void start() override;
    void OnPointerDown(InputHandle&) override;
};

/// Goes back to the first content scene after a while without any input. Presses of a
/// finger count as input too, so a touch-only phone never leaves a game being played.
class idleScript : public eng::Component {
    KC_COMPONENT(idleScript)
public:
    // In seconds of engine time. The huge default makes the elapsed time negative, so the timer
    // cannot run out before start stores the real time.
    float lastIdleBreak = 1e11f;
    float thresholdWhenStartIdleScene = 60;
    static void describe(eng::Fields<idleScript>& f) {
        KC_FIELDS(f, thresholdWhenStartIdleScene);
        KC_STATE(f, lastIdleBreak);
    }
    void start() override;
    void update() override;
};

// Moves a picture sequence on by one per tap and reports it as the progress of a recipe step:
// started after the first tap, finished once the taps reach numberOfFrames.
class Touchgonextsprite : public eng::Component, public ICustomPointerDownEvent {
    KC_COMPONENT(Touchgonextsprite)
public:
    eng::Ref<eng::Animator> animator;
    // Taps so far, kept as a float because update divides it by the number of pictures.
    float step = 0;
    int numberOfFrames = 1;
    static void describe(eng::Fields<Touchgonextsprite>& f) {
        KC_FIELDS(f, numberOfFrames);
        KC_STATE(f, animator, step);
        // update also treats a count below 1 as 1, so a value that fails this check still cannot
        // cause a division by zero.
        f.check(
            "numberOfFrames", [](const Touchgonextsprite& t) { return t.numberOfFrames > 0; },
            "a count of pictures above 0");
    }
    void start() override;
    void update() override;
    // Only counts; the picture and the step states follow in the next update.
    void OnPointerDown(InputHandle&) override { step += 1; }
};

}  // namespace kc
