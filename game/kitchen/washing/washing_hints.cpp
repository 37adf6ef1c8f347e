/*
 * Follows the tap's isOpen each frame and keeps the two demonstrations enabled in opposition to
 * each other.
 */
#include "game/kitchen/washing/washing_hints.h"

#include "game/ui/bubble_messages.h"

namespace kc {

void WashingHints::update() {
    const RobinetteScript* tap = robinette.get();
    if (!tap) return;
    const bool open = tap->isOpen;
    if (IdleDemonstration* d = closedDemo.get(); d && d->enabled() == open) d->setEnabled(!open);
    if (IdleDemonstration* d = openDemo.get(); d && d->enabled() != open) d->setEnabled(open);
    if (open && !saidOpen) {
        // Set even when no BubbleMessages exists, so the message is tried only once.
        saidOpen = true;
        if (BubbleMessages* bubbles = BubbleMessages::instance.get())
            bubbles->baseLayer().SetMessage(BubbleMessageData(openMessage, false, false));
    }
}

}  // namespace kc
