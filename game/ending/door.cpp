#include "game/ending/door.h"

#include "audio/audio_system.h"

namespace kc {

void Door::describe(eng::Fields<Door>& f) {
    KC_FIELDS(f, animator);
    KC_STATE(f, isOpen);
}

void Door::update() {
    if (animator) {
        animator->setBool("isOpen", isOpen);
        // Requested again every frame, so hasChangedState holds only in the frame the
        // animator entered a differently named state.
        const std::string& now = animator->currentStateName(0);
        if (now == "opening")
            fsm.SetTarget(State::Opening);
        else if (now == "closing")
            fsm.SetTarget(State::Closing);
        else if (now == "open")
            fsm.SetTarget(State::Open);
        else if (now == "closed")
            fsm.SetTarget(State::Closed);
    }
    fsm.UpdateAndChange();
}

void DoorHandle::describe(eng::Fields<DoorHandle>& f) {
    KC_FIELDS(f, animator, press, release);
    KC_STATE(f, isPressed, isUnlocked, lastPressed);
}

void DoorHandle::OnPointerDown(InputHandle&) {
    isPressed = true;
}

void DoorHandle::OnPointerOut(InputHandle&) {
    isPressed = false;
}

// Only a press released over the handle unlocks it.
void DoorHandle::OnPointerUp(InputHandle&) {
    if (!isPressed) return;
    isPressed = false;
    isUnlocked = true;
}

void DoorHandle::update() {
    if (animator) {
        animator->setBool("isPressed", isPressed);
        const bool moving = animator->isInTransition(0);
        const std::string& now = animator->currentStateName(0);
        // In a transition the state being left names where the handle is going from.
        if (now == "pressed")
            fsm.SetTarget(moving ? State::Releasing : State::Pressed);
        else if (now == "released")
            fsm.SetTarget(moving ? State::Pressing : State::Released);
    }
    fsm.UpdateAndChange();
    if (isPressed != lastPressed)
        audio::AudioSystem::Play(isPressed ? press : release, gameObject(), 1, 1);
    lastPressed = isPressed;
}

}  // namespace kc
