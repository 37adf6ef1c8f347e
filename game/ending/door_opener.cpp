#include "game/ending/door_opener.h"

#include "audio/audio_system.h"
#include "engine/core/engine.h"
#include "game/ending/door.h"

namespace kc {

void DoorOpener::describe(eng::Fields<DoorOpener>& f) {
    KC_FIELDS(f, doorObj, doorHandleObj);
}

Door* DoorOpener::door() const {
    return doorObj ? doorObj->getComponent<Door>() : nullptr;
}

// The handle object is hidden while the door is not closed: look on it whether active or not.
DoorHandle* DoorOpener::handle() const {
    return doorHandleObj ? doorHandleObj->getComponentInChildren<DoorHandle>(true) : nullptr;
}

void DoorOpener::update() {
    Door* d = door();
    DoorHandle* h = handle();
    if (!d || !h) return;
    // The door opens once the handle's animation is back at rest after the unlocking press.
    if (h->isUnlocked && h->fsm.currentState == DoorHandle::State::Released) d->isOpen = true;
    const bool shown = d->fsm.currentState == Door::State::Closed;
    if (doorHandleObj->activeSelf() != shown) doorHandleObj->setActive(shown);
}

void DringDring::describe(eng::Fields<DringDring>& f) {
    KC_FIELDS(f, door, interval, doorbell);
    KC_STATE(f, timeUntilNextDring);
    f.check(
        "interval", [](const DringDring& d) { return d.interval > 0; }, "a time above 0");
}

void DringDring::update() {
    Door* d = door ? door->getComponent<Door>() : nullptr;
    // This frame still rings if due; the updates stop after it.
    if (d && d->fsm.currentState != Door::State::Closed) setEnabled(false);
    timeUntilNextDring -= eng::engine().time.deltaTime;
    if (timeUntilNextDring > 0) return;
    audio::AudioSystem::Play(doorbell, gameObject(), 1, 1);
    timeUntilNextDring = interval;
}

}  // namespace kc
