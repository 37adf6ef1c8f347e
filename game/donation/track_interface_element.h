// Keeps its object where an interface element shows on screen, in the main camera's world,
// so that world-space helpers (the demonstration hand) can point at a button of the
// interface.
#pragma once

#include "engine/core/component.h"

namespace kc {

class TrackInterfaceElement : public eng::Component {
    KC_COMPONENT(TrackInterfaceElement)
public:
    eng::Ref<eng::GameObject> element;
    static void describe(eng::Fields<TrackInterfaceElement>& f) { KC_FIELDS(f, element); }
    void start() override { lateUpdate(); }
    void lateUpdate() override;
};

}  // namespace kc
