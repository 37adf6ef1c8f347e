// Keeps the step's idle demonstration on a line that can still be cut: the hand draws the
// knife down the first uncut line of the block on the board, and shows nothing while no
// block is there (the second one being brought, or the step won).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/kitchen/tofu/move_knife.h"
#include "game/kitchen/tofu/tofu_touch_script.h"
#include "game/ui/idle_demonstration.h"

namespace kc {

class TofuCutDemonstration : public eng::Component {
    KC_COMPONENT(TofuCutDemonstration)
public:
    eng::Ref<IdleDemonstration> demonstration;
    eng::Ref<MoveKnife> knife;
    eng::Ref<TofuTouchScript> shownPiece;  // the piece whose line the hand draws

    static void describe(eng::Fields<TofuCutDemonstration>& f) {
        KC_FIELDS(f, demonstration, knife);
        KC_STATE(f, shownPiece);
    }
    void update() override;

    /// The first piece of `block`, in order, whose line is still to be cut; or nullptr.
    static TofuTouchScript* FirstUncut(const eng::GameObject* block,
                                       std::vector<TofuTouchScript*>& scratch);

private:
    std::vector<TofuTouchScript*> pieces_;
};

}  // namespace kc
