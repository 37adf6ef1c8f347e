// A button that opens a web address in the system browser, once a grown-up has passed the
// parental gate: a child must not leave the game by a tap.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/donation/parental_gate.h"
#include "game/flow/scene_navigation.h"

namespace kc {

class UIOpenLinkButton : public eng::Component {
    KC_COMPONENT(UIOpenLinkButton)
public:
    std::string linkStr;
    eng::Ref<ParentalGate> gate;
    static void describe(eng::Fields<UIOpenLinkButton>& f) { KC_FIELDS(f, linkStr, gate); }
    void onEnable() override;
    void onDisable() override;
    void OnClick();

private:
    UIButtonListener listener_;
};

}  // namespace kc
