// Touch toys of the ending and result scenes: one of three customers shown at random, the
// customer who drinks when touched, a glass that can be pushed over, and a bag opened by
// dragging down over it. Each answers the pointer on its own object.
#pragma once

#include "audio/sound_definition.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "input/pointer_events.h"

namespace kc {

/// Keeps one of its first three children (fewer: among those it has) and hides the rest.
class ActivateCorrectMadame : public eng::Component {
    KC_COMPONENT(ActivateCorrectMadame)
public:
    void start() override;
};

/// Drinks while pressed ("click"), and sighs happily a second after the last release.
class drinkMadame : public eng::Component,
                    public ICustomPointerDownEvent,
                    public ICustomPointerUpEvent {
    KC_COMPONENT(drinkMadame)
public:
    eng::AssetRef<audio::SoundDefinition> slurpSound, pfiouSound;
    bool waitingForPfiou = false;
    float remainingWaitTime = 0;
    static void describe(eng::Fields<drinkMadame>& f) {
        KC_FIELDS(f, slurpSound, pfiouSound);
        KC_STATE(f, waitingForPfiou, remainingWaitTime);
    }
    void OnPointerDown(InputHandle& handle) override;
    void OnPointerUp(InputHandle& handle) override;
    void update() override;
};

/// A glass that wobbles at each push while standing ("posey") and falls at the last.
class pousserVerre : public eng::Component, public ICustomPointerDownEvent {
    KC_COMPONENT(pousserVerre)
public:
    eng::AssetRef<audio::SoundDefinition> impactSound, fallingSound;
    int maxImpactBeforeDead = 2;
    int currentImpact = 0;
    static void describe(eng::Fields<pousserVerre>& f) {
        KC_FIELDS(f, impactSound, fallingSound, maxImpactBeforeDead);
        KC_STATE(f, currentImpact);
        f.method("FallSound", &pousserVerre::FallSound);
    }
    void OnPointerDown(InputHandle& handle) override;
    /// Called by the glass's animation as it falls.
    void FallSound();
};

/// A bag whose opening animation ("sac_a_nu") follows a finger dragged down over it.
class SacANuScript : public eng::Component, public ICustomPointerGrabEvent {
    KC_COMPONENT(SacANuScript)
public:
    int numberOfFrame = 0;  // frames of the animation; above 0
    eng::AssetRef<audio::SoundDefinition> sound;
    eng::Ref<eng::Animator> anim;
    float collidStart = 0, collidEnd = 0, maxDistance = 0;
    float currentPercentage = 0;
    bool playedSound = false;
    static void describe(eng::Fields<SacANuScript>& f) {
        KC_FIELDS(f, numberOfFrame, sound);
        KC_STATE(f, anim, collidStart, collidEnd, maxDistance, currentPercentage, playedSound);
    }
    void start() override;
    void update() override;
    void OnStartGrab(InputHandle& handle) override;
    void OnUpdateGrab(InputHandle& handle) override;
    void OnEndGrab(InputHandle& handle) override;
    bool grabEnabled() const override { return true; }

private:
    int frames_ = 1;  // numberOfFrame, or 1 when the scene gave none
};

}  // namespace kc
