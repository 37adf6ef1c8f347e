// Each new scene appears out of a short fade of the kitchen's cream, so a switch never cuts
// hard. The switch itself is not held back: the scene is there, under a veil that clears in
// a few tenths of a second of real time. The veil takes no touches.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace kc {

/// On an interface image that covers the whole screen, in front of everything.
class SceneFadeIn : public eng::Component {
    KC_COMPONENT(SceneFadeIn)
public:
    float seconds = 0.3f;  // the veil's clearing, real time
    float alpha = 0;       // the veil now
    std::string shownScene;

    static void describe(eng::Fields<SceneFadeIn>& f) {
        KC_FIELDS(f, seconds);
        KC_STATE(f, alpha, shownScene);
    }
    void update() override;
};

}  // namespace kc
