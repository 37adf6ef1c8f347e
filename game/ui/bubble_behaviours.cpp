/*
 * Ties object lifetimes and visibility to the bubble service, which is looked up anew on each
 * call. One component polls the base layer every frame; the others act only when enabled or
 * disabled, by clearing layers or by pushing and removing one.
 */
#include "game/ui/bubble_behaviours.h"

#include "engine/core/log.h"
#include "game/ui/bubble_messages.h"

namespace kc {

void ActivateObjectIfBubbleIsActive::update() {
    BubbleMessages* service = BubbleMessages::instance.get();
    eng::GameObject* target = targetObject.get();
    if (!target && !warnedNoTarget_) {
        warnedNoTarget_ = true;
        eng::logWarning(describeSelf() + ": targetObject is none");
    }
    if (!service || !target) return;
    const bool shown = service->baseLayer().hasMessage();
    // Compares first, so setActive runs only on a change.
    if (target->activeSelf() != shown) target->setActive(shown);
}

void ClearBubblesOnDisable::onDisable() {
    if (BubbleMessages* service = BubbleMessages::instance.get())
        service->ClearAll(BubbleClearMode::ClearAll);
}

void ClearPersistentBubblesOnEnable::onEnable() {
    if (BubbleMessages* service = BubbleMessages::instance.get())
        service->ClearAll(BubbleClearMode::ClearAll);
}

void DisableBubblesWhileActive::onEnable() {
    if (BubbleMessages* service = BubbleMessages::instance.get()) layer = service->AddLayer();
}

void DisableBubblesWhileActive::onDisable() {
    // If no service existed on enable, layer is still null and RemoveLayer returns at once.
    if (BubbleMessages* service = BubbleMessages::instance.get()) service->RemoveLayer(layer);
    layer = nullptr;
}

}  // namespace kc
