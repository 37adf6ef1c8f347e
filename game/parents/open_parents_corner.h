// The title's small grown-ups button: a tap opens the parental gate, and only the right
// digits open the parents' corner. Without a gate it opens nothing.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/donation/parental_gate.h"
#include "game/flow/scene_navigation.h"

namespace kc {

class OpenParentsCorner : public eng::Component {
    KC_COMPONENT(OpenParentsCorner)
public:
    eng::Ref<ParentalGate> gate;
    std::string scene = "parents";

    static void describe(eng::Fields<OpenParentsCorner>& f) { KC_FIELDS(f, gate, scene); }

    void Open();
    void onEnable() override;
    void onDisable() override;

private:
    UIButtonListener listener_;
};

}  // namespace kc
