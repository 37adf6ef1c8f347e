// Applies the parents' corner's sound and music volumes to the mixer, at start and whenever
// they change. Sound is the master group (effects, voice lines and every sound without a
// group of its own); the music group is taken out from under it into a root group of its
// own, so each setting leaves the other alone and the snapshots and ducking that move the
// effects and music groups keep working on top. Lives in the main scene.
#pragma once

#include "engine/core/component.h"

namespace kc {

class SoundSettings : public eng::Component {
    KC_COMPONENT(SoundSettings)
public:
    /// The root group above "music" that carries the music volume.
    static constexpr const char* kMusicSettingGroup = "music setting";

    int appliedSound = -1;  // percent last given to the mixer
    int appliedMusic = -1;

    static void describe(eng::Fields<SoundSettings>& f) { KC_STATE(f, appliedSound, appliedMusic); }

    /// A percent step as a gain: squared, so that half way sounds about half as loud.
    static float Gain(int percent);

    void awake() override;
    void update() override;

private:
    void apply();
    bool ready_ = false;
};

}  // namespace kc
