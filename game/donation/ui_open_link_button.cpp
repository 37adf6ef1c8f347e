/*
 * Routes a click through the parental gate and opens the address only from the gate's callback;
 * with no gate set, a click only logs an error.
 */
#include "game/donation/ui_open_link_button.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace kc {

void UIOpenLinkButton::onEnable() {
    listener_.attach(*this, [self = eng::Ref<UIOpenLinkButton>(this)] {
        if (self) self->OnClick();
    });
}

void UIOpenLinkButton::onDisable() {
    listener_.detach();
}

void UIOpenLinkButton::OnClick() {
    ParentalGate* g = gate.get();
    if (!g) {
        eng::logError(describeSelf() +
                      ": field \"gate\" must name the parental gate; the address stays closed");
        return;
    }
    g->Ask([self = eng::Ref<UIOpenLinkButton>(this)] {
        // linkStr is read when the gate is passed, not at the click.
        if (self) eng::engine().app.openURL(self->linkStr);
    });
}

}  // namespace kc
