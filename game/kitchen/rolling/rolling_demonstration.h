// Points the idle hand at what the rolling step needs next: first it drags an ingredient that
// is still lying about onto the sheet's target area; once all are on, it taps the start
// object; once the roll-over is up, it draws the rolling gesture down over the roll. Each
// phase says its own hint again with the hand.
#pragma once

#include "engine/core/component.h"
#include "game/ui/bubble_message.h"

namespace kc {

class CheckEndScript;
class IdleDemonstration;
class MoveIngredient;

class RollingDemonstration : public eng::Component {
    KC_COMPONENT(RollingDemonstration)
public:
    enum class Phase { Filling = 0, Start = 1, Rolling = 2, Done = 3 };

    eng::Ref<CheckEndScript> checkEnd;
    eng::Ref<IdleDemonstration> demonstration;
    eng::Ref<eng::GameObject> zipObj;  // the roll-over: its collider spans the roll
    BubbleMessage fillMessage;
    BubbleMessage rollMessage;

    Phase phase = Phase::Filling;
    eng::Ref<MoveIngredient> shownIngredient;

    static void describe(eng::Fields<RollingDemonstration>& f);

    void lateUpdate() override;

private:
    void enterPhase(Phase p);
};

}  // namespace kc

KC_ENUM(kc::RollingDemonstration::Phase, {"Filling", 0}, {"Start", 1}, {"Rolling", 2}, {"Done", 3})
