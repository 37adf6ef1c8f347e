// Sits beside a slice's animator so that the flip animation's closing event ("finiFlep")
// has a receiver; the slice itself watches the animator's state, so the event does nothing.
#pragma once

#include "engine/core/component.h"

namespace kc {

class flepScript : public eng::Component {
    KC_COMPONENT(flepScript)
public:
    eng::Ref<eng::GameObject> tofu;  // kept for the scenes that name it; nothing reads it

    static void describe(eng::Fields<flepScript>& f) {
        KC_FIELDS(f, tofu);
        f.method("finiFlep", &flepScript::finiFlep);
    }
    void finiFlep() {}
};

}  // namespace kc
