// Keeps the grating step's idle demonstration on the carrot where it lies: the hand takes
// the carrot, brings its front end to the grater and rubs it down and up the grater, and
// the carrot goes along with the hand (it is not grated: only a held carrot is), to drop
// back onto the worktop when the hand goes. The path is worked out again whenever the hand
// is not showing, and the demonstration runs only while the carrot can be grated (not while
// it slides in, nor once it is all grated).
#pragma once

#include "engine/core/component.h"
#include "game/kitchen/grating/grate_carrot.h"
#include "game/ui/idle_demonstration.h"

namespace kc {

class CarotteDemoPath : public eng::Component {
    KC_COMPONENT(CarotteDemoPath)
public:
    eng::Ref<IdleDemonstration> demo;
    eng::Ref<GrateCarrot> carotte;
    int strokes = 2;  // down-and-up rubs shown

    static void describe(eng::Fields<CarotteDemoPath>& f) {
        KC_FIELDS(f, demo, carotte, strokes);
        f.check(
            "strokes", [](const CarotteDemoPath& d) { return d.strokes >= 1; }, "1 or more");
    }

    void update() override;

private:
    void carry(IdleDemonstration& d, GrateCarrot& c);
    bool carrying_ = false;  // the carrot follows the demonstrating hand
};

}  // namespace kc
