// The front door of the ending and its handle. Each one's fsm mirrors its animator's current
// state by name, so the other components of the door scene (opener, bell, host, door sound)
// read the door's phase from the animations themselves. Both update before those readers,
// so a one-frame state change (fsm.hasChangedState) is seen in the frame it happens.
#pragma once

#include "audio/sound_definition.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "game/flow/fsm.h"
#include "input/pointer_events.h"

namespace kc {

class Door : public eng::Component {
    KC_COMPONENT_ORDER(Door, -10)
public:
    enum class State { Closed = 0, Opening = 1, Open = 2, Closing = 3 };

    bool isOpen = false;  // the door is to be open; the opener and the lose sequence write it
    eng::Ref<eng::Animator> animator;
    FSM<State> fsm;

    static void describe(eng::Fields<Door>& f);
    void update() override;
};

/// Pressed and released over the handle, it unlocks the door (for good).
class DoorHandle : public eng::Component,
                   public ICustomPointerDownEvent,
                   public ICustomPointerUpEvent,
                   public ICustomPointerOutEvent {
    KC_COMPONENT_ORDER(DoorHandle, -10)
public:
    enum class State { Released = 0, Pressing = 1, Pressed = 2, Releasing = 3 };

    eng::Ref<eng::Animator> animator;
    eng::AssetRef<audio::SoundDefinition> press;
    eng::AssetRef<audio::SoundDefinition> release;
    bool isPressed = false;   // a pointer holds it down
    bool isUnlocked = false;  // a full press was made (or the host's wait ran out); stays
    bool lastPressed = false;
    FSM<State> fsm;

    static void describe(eng::Fields<DoorHandle>& f);
    void update() override;
    void OnPointerDown(InputHandle& handle) override;
    void OnPointerUp(InputHandle& handle) override;
    void OnPointerOut(InputHandle& handle) override;
};

}  // namespace kc

KC_ENUM(kc::Door::State, {"Closed", 0}, {"Opening", 1}, {"Open", 2}, {"Closing", 3})
KC_ENUM(kc::DoorHandle::State, {"Released", 0}, {"Pressing", 1}, {"Pressed", 2}, {"Releasing", 3})
