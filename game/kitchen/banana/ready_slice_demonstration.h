// Points the scene's idle demonstration at the slice worth tapping: a ready slice first (the
// hand taps it and says to take it), else one that is cooking (a tap flips it). Retargeted
// only between showings, so the hand never jumps; with nothing to tap it is switched off.
#pragma once

#include "engine/core/component.h"
#include "game/ui/bubble_message.h"

namespace kc {

class BananaPiece;
class BananaPieceCounter;
class IdleDemonstration;

class ReadySliceDemonstration : public eng::Component {
    KC_COMPONENT(ReadySliceDemonstration)
public:
    eng::Ref<IdleDemonstration> demonstration;
    eng::Ref<BananaPieceCounter> counter;
    BubbleMessage readyMessage;    // said with the hand on a ready slice
    BubbleMessage cookingMessage;  // said with the hand on a slice to flip

    static void describe(eng::Fields<ReadySliceDemonstration>& f);

    void start() override;
    void update() override;

private:
    BananaPiece* pick(bool& ready) const;
    int shownKind_ = -1;  // 1 ready, 0 cooking, -1 not yet set
};

}  // namespace kc
