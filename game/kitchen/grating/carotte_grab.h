// Dragging the carrot with a finger or the mouse: while grabbed it is kinematic and follows
// the pointer at the offset it was taken at; let go, it flies off with the pointer's speed.
// A carrot already held by one pointer cannot be taken by another.
#pragma once

#include "engine/core/component.h"
#include "input/input_handle.h"
#include "input/pointer_events.h"

namespace kc {

class CarotteGrab : public eng::Component,
                    public ICustomPointerGrabEvent,
                    public ICustomPointerGrabEventSettings {
    KC_COMPONENT_ORDER(CarotteGrab, -2)
public:
    eng::Vec2 offset;  // carrot position minus pointer position at grab start
    bool isGrabbed = false;

    static void describe(eng::Fields<CarotteGrab>& f) { KC_STATE(f, offset, isGrabbed); }

    void OnStartGrab(InputHandle& handle) override;
    void OnUpdateGrab(InputHandle& handle) override;
    void OnEndGrab(InputHandle& handle) override;
    bool grabEnabled() const override { return !isGrabbed; }
    bool grabOnPressed() const override { return true; }
};

}  // namespace kc
