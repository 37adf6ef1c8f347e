// Sounds that follow a contact's speed, a body's speed or a tap's flow. The collision sounds
// play once per contact at a volume from its speed; VelocitySound and WaterSound keep a
// looping sound for as long as they are enabled and steer it, only while it still plays the
// sound they started (a pooled instance that has moved on reads as none).
#pragma once

#include "audio/sound_definition.h"
#include "audio/sound_ref.h"
#include "engine/core/component.h"

namespace kc {

/// A contact of its 2D body: volume = relative speed / maxSpeed, at most 1.
class CollisionSound : public eng::Component {
    KC_COMPONENT(CollisionSound)
public:
    eng::AssetRef<audio::SoundDefinition> sound;
    float maxSpeed = 20;
    static void describe(eng::Fields<CollisionSound>& f);
    void onContact(const eng::Contact& contact) override;
};

/// A contact of its 2D body: volume from minVelocity (silent) to maxVelocity (full).
class SoundOnCollision : public eng::Component {
    KC_COMPONENT(SoundOnCollision)
public:
    eng::AssetRef<audio::SoundDefinition> sound;
    float maxVelocity = 10;
    float minVelocity = 0;
    static void describe(eng::Fields<SoundOnCollision>& f);
    void onContact(const eng::Contact& contact) override;
};

/// A rolling or sliding object: its sound rides along and glides towards its speed's share
/// of maxSpeed, in volume and pitch.
class VelocitySound : public eng::Component {
    KC_COMPONENT(VelocitySound)
public:
    static constexpr float kGlide = 15;  // per second
    eng::AssetRef<audio::SoundDefinition> sound;
    float maxSpeed = 10;
    audio::SoundRef instance{"instance"};

    static void describe(eng::Fields<VelocitySound>& f);
    void onEnable() override;
    void onDisable() override;
    void update() override;
};

/// A running tap: start, loop and end sounds. The tap sets isActive every frame.
class WaterSound : public eng::Component {
    KC_COMPONENT(WaterSound)
public:
    static constexpr float kSwing = 10;  // loop volume per second
    bool wasActive = false;
    bool isActive = false;
    eng::AssetRef<audio::SoundDefinition> startSnd, loopSnd, endSnd;
    audio::SoundRef loopInstance{"loopInstance"};
    audio::SoundRef startInstance{"startInstance"};

    static void describe(eng::Fields<WaterSound>& f);
    void onEnable() override;
    void onDisable() override;
    void update() override;
};

/// `value` moved towards `target` by at most `step`, landing on it when within the step.
float moveTowards(float value, float target, float step);

}  // namespace kc
