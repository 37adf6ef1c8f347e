// In the scene after the frying step: shows the good bananas when no slice was taken burnt
// in this game, else the burnt ones.
#pragma once

#include "engine/core/component.h"

namespace kc {

class ChangeTypeOfBananasIfGrilled : public eng::Component {
    KC_COMPONENT(ChangeTypeOfBananasIfGrilled)
public:
    eng::Ref<eng::GameObject> bananasGood;
    eng::Ref<eng::GameObject> bananasBurned;

    static void describe(eng::Fields<ChangeTypeOfBananasIfGrilled>& f) {
        KC_FIELDS(f, bananasGood, bananasBurned);
    }
    /// Without a game state (a scene opened on its own) the good bananas show, with a warning.
    void start() override;
};

}  // namespace kc
