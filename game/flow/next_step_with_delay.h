// A result scene's way on: after its delay it opens the recipe's next step, or the door once
// the last step is done.
#pragma once

#include "engine/core/component.h"

namespace kc {

class NextStepWithDelay : public eng::Component {
    KC_COMPONENT(NextStepWithDelay)
public:
    float remainingTime = 6;  // seconds of game time
    static void describe(eng::Fields<NextStepWithDelay>& f) {
        KC_FIELDS(f, remainingTime);
        f.state("requested", &NextStepWithDelay::requested_);
    }
    void update() override;

private:
    bool requested_ = false;
};

}  // namespace kc
