// Teaches the washing scene one thing at a time: while the tap is closed, its demonstration
// (a hand pushing the lever down) may show; once the tap is open, the water's (a hand
// touching the stream) takes over, and the first time it opens the next hint is said.
#pragma once

#include "engine/core/component.h"
#include "game/kitchen/washing/robinette_script.h"
#include "game/ui/bubble_message.h"
#include "game/ui/idle_demonstration.h"

namespace kc {

class WashingHints : public eng::Component {
    KC_COMPONENT(WashingHints)
public:
    eng::Ref<RobinetteScript> robinette;
    eng::Ref<IdleDemonstration> closedDemo;  // shows the lever
    eng::Ref<IdleDemonstration> openDemo;    // shows the water
    BubbleMessage openMessage;               // said when the tap first opens
    bool saidOpen = false;

    static void describe(eng::Fields<WashingHints>& f) {
        KC_FIELDS(f, robinette, closedDemo, openDemo, openMessage);
        KC_STATE(f, saidOpen);
    }
    void update() override;
};

}  // namespace kc
