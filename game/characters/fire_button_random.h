// A fire button whose fire fails now and then: about half of the presses set "failed" on the
// fire's animator and play the failing sound, the others the good one. The scene binds
// pressButtonFire and unpressButtonFire to a button's press and release (by method name).
#pragma once

#include "audio/sound_definition.h"
#include "engine/core/component.h"

namespace eng {
class Animator;
}

namespace kc {

class FireButtonRandom : public eng::Component {
    KC_COMPONENT(FireButtonRandom)
public:
    eng::Ref<eng::GameObject> myFire;
    eng::Ref<eng::Animator> fireAnim;  // myFire's animator, found on the first frame
    eng::AssetRef<audio::SoundDefinition> fireSound1;  // the failing fire
    eng::AssetRef<audio::SoundDefinition> fireSound2;  // the good fire

    static void describe(eng::Fields<FireButtonRandom>& f);

    /// Draws from the engine's random numbers; a failed start still sets "startFire".
    void pressButtonFire();
    void unpressButtonFire();
    void start() override;
};

}  // namespace kc
