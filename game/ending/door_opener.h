// The door scene's small rules: the opener opens the door once the unlocked handle has come
// back to rest and shows the handle only while the door is closed; the bell rings until the
// door starts to open.
#pragma once

#include "audio/sound_definition.h"
#include "engine/core/component.h"

namespace kc {

class Door;
class DoorHandle;

class DoorOpener : public eng::Component {
    KC_COMPONENT(DoorOpener)
public:
    eng::Ref<eng::GameObject> doorObj;        // carries the Door
    eng::Ref<eng::GameObject> doorHandleObj;  // carries the DoorHandle

    static void describe(eng::Fields<DoorOpener>& f);
    void update() override;

    Door* door() const;
    DoorHandle* handle() const;
};

/// The doorbell: a ring in the first frame, then every `interval` seconds while the door
/// is closed.
class DringDring : public eng::Component {
    KC_COMPONENT(DringDring)
public:
    eng::Ref<eng::GameObject> door;  // carries the Door
    float interval = 2;              // seconds between rings
    float timeUntilNextDring = 0;
    eng::AssetRef<audio::SoundDefinition> doorbell;

    static void describe(eng::Fields<DringDring>& f);
    void update() override;
};

}  // namespace kc
