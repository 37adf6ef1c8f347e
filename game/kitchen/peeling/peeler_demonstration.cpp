/*
 * Keeps the idle demonstration in step with the carrot being peeled. Each update looks up the
 * shown carrot, tests whether a side is in progress, switches the demonstration to match and
 * rewrites its path.
 */
#include "game/kitchen/peeling/peeler_demonstration.h"

#include <algorithm>

#include "game/flow/progress_behaviours.h"
#include "game/kitchen/peeling/carotte_state.h"
#include "game/kitchen/peeling/linear_range.h"
#include "game/ui/idle_demonstration.h"

namespace kc {

CarotteState* PeelerDemonstration::shownCarrot() const {
    if (!carrots) return nullptr;
    const auto& all = carrots->allObjects;
    const int id = carrots->currentId;
    // An index outside the list or an empty entry counts as no carrot, which turns the
    // demonstration off.
    if (id < 0 || id >= int(all.size()) || !all[size_t(id)]) return nullptr;
    return all[size_t(id)]->getComponent<CarotteState>();
}

void PeelerDemonstration::update() {
    IdleDemonstration* demo = demonstration.get();
    if (!demo) return;
    CarotteState* carrot = shownCarrot();
    const auto* range = carrot ? carrot->gameObject().getComponent<LinearRange>() : nullptr;
    const auto* limits = carrot ? carrot->gameObject().getComponent<LinearRangeLimits>() : nullptr;
    const CarotteState::State s = carrot ? carrot->fsm.currentState : CarotteState::State{};
    // Without a carrot, range is null and the test stops before it uses the carrot.
    const bool peeling =
        range && limits && carrot->peelerObj &&
        (s == CarotteState::State::FirstSide || s == CarotteState::State::SecondSide);
    if (demo->enabled() != peeling) demo->setEnabled(peeling);
    if (!peeling) return;
    demo->target = &carrot->gameObject();
    const float from = range->WorldToLinearPos(carrot->peelerObj->transform().position());
    demo->path.resize(2);  // kept at two points: no allocation after the first frame
    demo->path[0] = {from, handHeight};
    // A peeler at 1.2 with max at 1 keeps the hand at 1.2, not dragging backwards.
    demo->path[1] = {std::max(from, limits->max), handHeight};
}

}  // namespace kc
