// The wok: names the object whose children are all the slices frying in it, so that a
// slice taken out can push the others aside. It does nothing by itself.
#pragma once

#include "engine/core/component.h"

namespace kc {

class WokScript : public eng::Component {
    KC_COMPONENT(WokScript)
public:
    eng::Ref<eng::GameObject> pieces;  // its children are the slices

    static void describe(eng::Fields<WokScript>& f) { KC_FIELDS(f, pieces); }
};

}  // namespace kc
