// Keeps the step's idle demonstration on the live peeler: it runs only while a carrot's side
// is being peeled (not while a carrot comes in, turns or leaves), on the carrot now shown,
// and its hand drags from where the peeler is to the end of the carrot's line.
#pragma once

#include "engine/core/component.h"
#include "game/flow/progress_behaviours.h"
#include "game/ui/idle_demonstration.h"

namespace kc {

class CarotteState;

class PeelerDemonstration : public eng::Component {
    KC_COMPONENT(PeelerDemonstration)
public:
    eng::Ref<IdleDemonstration> demonstration;
    eng::Ref<ObjectSequenceManager> carrots;  // its shown child is the carrot to peel
    float handHeight = 1.2f;                  // above the line: where the handle is held

    static void describe(eng::Fields<PeelerDemonstration>& f) {
        KC_FIELDS(f, demonstration, carrots, handHeight);
    }
    void update() override;

private:
    CarotteState* shownCarrot() const;
};

}  // namespace kc
