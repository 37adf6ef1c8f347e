/*
 * Fills the service's base layer with a message and its choices, then waits for a click. Each
 * button's action leads back to Choose, which swaps the choices for a reply in that layer.
 */
#include "game/ui/bubble_demo.h"

#include "engine/core/log.h"
#include "game/ui/bubble_messages.h"

namespace kc {

void BubbleDemo::start() {
    BubbleMessages* service = BubbleMessages::instance.get();
    if (!service) {
        eng::logWarning(describeSelf() + ": no BubbleMessages service to show the demo in");
        return;
    }
    MessageLayer& base = service->baseLayer();
    base.SetMessage(message);
    for (size_t i = 0; i < choices.size(); ++i) {
        eng::Ref<BubbleDemo> self = this;
        // The action may outlive this component, so it holds a Ref and does nothing once that is
        // empty.
        base.AddButton({choices[i].label, [self, i] {
                            if (BubbleDemo* d = self.get()) d->Choose(int(i));
                        }});
    }
}

void BubbleDemo::Choose(int index) {
    // With two choices, 0 and 1 pass and 2 throws, even without a service.
    if (index < 0 || index >= int(choices.size()))
        throw eng::Error("BubbleDemo::Choose: no choice " + std::to_string(index) + " (" +
                         std::to_string(choices.size()) + " choices)");
    BubbleMessages* service = BubbleMessages::instance.get();
    if (!service) return;
    chosen = index;
    MessageLayer& base = service->baseLayer();
    base.ClearButtons();
    base.SetMessage(choices[size_t(index)].reply);
}

}  // namespace kc
