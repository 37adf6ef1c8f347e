// The peel strips. EpluchuresInstantiator keeps exactly one strip attached under the peeler:
// a copy of its inactive `stripTemplate`, made again on the first frame after the previous
// one came off, with a random variant ("id" 0 to 2). Epluchures is the strip: its animation
// grows the curl only while the peeler moves forward (full rate from 10 line units per
// second) and calls Release() at the moment the strip comes off; it then flies off and is
// destroyed after `life` seconds.
#pragma once

#include <vector>

#include "engine/audio/audio_clip_asset.h"
#include "engine/core/component.h"

namespace kc {

class EpluchuresInstantiator : public eng::Component {
    KC_COMPONENT(EpluchuresInstantiator)
public:
    eng::Ref<eng::GameObject> stripTemplate;  // inactive; copied at its own placement
    eng::Ref<eng::GameObject> activeEpluchure;

    static void describe(eng::Fields<EpluchuresInstantiator>& f) {
        KC_FIELDS(f, stripTemplate);
        KC_STATE(f, activeEpluchure);
    }
    void start() override;
    void update() override;
};

class Epluchures : public eng::Component {
    KC_COMPONENT(Epluchures)
public:
    /// Forward speed, line units per second, at which the strip grows at full rate.
    static constexpr float kFullRateSpeed = 10;

    eng::Ref<eng::GameObject> speedObject;  // whose DragLinear.velocity drives the growth
    float life = 1;                         // seconds it lives once released
    bool isReleased = false;
    std::vector<eng::AssetRef<eng::AudioClipAsset>> clips;  // tearing sounds, one is played

    static void describe(eng::Fields<Epluchures>& f) {
        KC_FIELDS(f, speedObject, life, clips);
        KC_STATE(f, isReleased);
        f.method("Release", &Epluchures::Release);
    }

    /// Called by the strip's animation: the strip comes off the peeler and flies away.
    void Release();
    /// The animator speed for a peeler velocity `v`.
    static float GrowthRate(float v);

    /// The growth rate is set as soon as the strip is shown: it is first animated in the
    /// frame it is made, before its first update.
    void onEnable() override { growWithPeeler(); }
    void start() override;
    void update() override;

private:
    void growWithPeeler();
};

}  // namespace kc
