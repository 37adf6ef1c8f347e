/*
 * Steers a shared idle demonstration by writing its target and message and switching it on or off.
 * Each update leaves a running showing alone, then asks pick for a slice from the counter's list
 * and passes it on.
 */
#include "game/kitchen/banana/ready_slice_demonstration.h"

#include "engine/core/log.h"
#include "game/kitchen/banana/banana_piece.h"
#include "game/kitchen/banana/banana_piece_counter.h"
#include "game/ui/idle_demonstration.h"

namespace kc {

void ReadySliceDemonstration::describe(eng::Fields<ReadySliceDemonstration>& f) {
    KC_FIELDS(f, demonstration, counter, readyMessage, cookingMessage);
}

void ReadySliceDemonstration::start() {
    const struct {
        const char* field;
        bool set;
    } named[] = {{"demonstration", bool(demonstration)}, {"counter", bool(counter)}};
    for (const auto& n : named)
        if (!n.set)
            eng::logWarning(describeSelf() + ": field \"" + n.field +
                            "\" is not set; no hand shows the slices");
}

// Returns the first ready slice in list order, or failing that the first cooking one, or null. The
// caller must have checked counter; ready is written on each path.
BananaPiece* ReadySliceDemonstration::pick(bool& ready) const {
    BananaPiece* cooking = nullptr;
    for (const auto& p : counter->pieces) {
        BananaPiece* piece = p.get();
        if (!piece || !piece->gameObject().activeInHierarchy()) continue;
        if (piece->state() == BananaPiece::State::Cooked) {
            ready = true;
            return piece;
        }
        if (!cooking && piece->state() == BananaPiece::State::Cooking) cooking = piece;
    }
    ready = false;
    return cooking;
}

void ReadySliceDemonstration::update() {
    IdleDemonstration* demo = demonstration.get();
    if (!demo || !counter) return;
    // This comes before the pick, so a slice that changes state during a showing is dealt with
    // only once the hand is done.
    if (demo->isActiveAndEnabled() && demo->isShowing()) return;
    bool ready = false;
    BananaPiece* piece = pick(ready);
    if (!piece) {
        if (demo->enabled()) demo->setEnabled(false);
        return;
    }
    demo->target = &piece->gameObject();
    // The message is copied only when the kind changes, while the target is refreshed on every
    // pass.
    if (int(ready) != shownKind_) {
        shownKind_ = int(ready);
        demo->message = ready ? readyMessage : cookingMessage;
    }
    if (!demo->enabled()) demo->setEnabled(true);
}

}  // namespace kc
