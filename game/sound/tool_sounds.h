// The carrot tools' sounds and the kitchen clock's ticking: each steers the sound of the
// SoundSource on its own object (only while that source's sound plays; a refused or ended
// one is left alone). The tools are read through the small interfaces of sound_partners.h.
#pragma once

#include "audio/sound_definition.h"
#include "engine/core/component.h"

namespace kc {

/// The peeler's slide: louder and higher the faster it moves along its line.
class DragLinearSound : public eng::Component {
    KC_COMPONENT(DragLinearSound)
public:
    static constexpr float kSwing = 10;  // volume and pitch per second
    eng::Ref<eng::GameObject> target;    // carries the drag (IDragLinearSoundSource)
    static void describe(eng::Fields<DragLinearSound>& f);
    void start() override;
    void update() override;
};

/// The peeler taken up and put down: `grab` and `release` once each per grab.
class DragLinearGrabSound : public eng::Component {
    KC_COMPONENT(DragLinearGrabSound)
public:
    bool prevWasGrabbed = false;
    eng::Ref<eng::GameObject> target;
    eng::AssetRef<audio::SoundDefinition> grab, release;
    static void describe(eng::Fields<DragLinearGrabSound>& f);
    void update() override;
};

/// Grating: follows the carrot's speed along the grater while it is held against it. Only
/// the directions switched on count.
class CarotteGrateSound : public eng::Component {
    KC_COMPONENT(CarotteGrateSound)
public:
    static constexpr float kGlide = 20;  // per second
    eng::Ref<eng::GameObject> carotte;   // carries the grated carrot (IGrateCarrotSoundSource)
    float maxSpeed = 10;
    bool positiveSpeed = false;
    bool negativeSpeed = false;
    static void describe(eng::Fields<CarotteGrateSound>& f);
    void update() override;
};

/// The kitchen clock's ticking: quiet until two thirds of the time, swelling to its full
/// level by 70 %; silent before a game, while paused and once the step is won.
class ProgressTimerAudio : public eng::Component {
    KC_COMPONENT(ProgressTimerAudio)
public:
    static constexpr float kQuiet = 0.2f, kLoud = 0.6f;
    static void describe(eng::Fields<ProgressTimerAudio>&) {}
    void update() override;
    /// The ticking's normalised volume now.
    static float volumeNow();
};

}  // namespace kc
