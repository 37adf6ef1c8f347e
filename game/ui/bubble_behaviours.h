// Small components around the bubble service. Each does nothing when there is no service
// (BubbleMessages::instance is none), so a content scene runs on its own in tests.
#pragma once

#include <memory>

#include "engine/core/component.h"

namespace kc {

class MessageLayer;

/// Each frame, makes `targetObject` active exactly when the base layer has a message.
class ActivateObjectIfBubbleIsActive : public eng::Component {
    KC_COMPONENT(ActivateObjectIfBubbleIsActive)
public:
    eng::Ref<eng::GameObject> targetObject;
    static void describe(eng::Fields<ActivateObjectIfBubbleIsActive>& f) {
        KC_FIELDS(f, targetObject);
    }
    void update() override;

private:
    bool warnedNoTarget_ = false;
};

/// Clears every layer, persistent messages included, when disabled.
class ClearBubblesOnDisable : public eng::Component {
    KC_COMPONENT(ClearBubblesOnDisable)
public:
    void onDisable() override;
};

/// Clears every layer, persistent messages included, when enabled.
class ClearPersistentBubblesOnEnable : public eng::Component {
    KC_COMPONENT(ClearPersistentBubblesOnEnable)
public:
    void onEnable() override;
};

/// While enabled, an empty layer of its own sits on top, so no bubble of the layers below
/// shows; they come back when it is disabled.
class DisableBubblesWhileActive : public eng::Component {
    KC_COMPONENT(DisableBubblesWhileActive)
public:
    /// The pushed layer while enabled, else null.
    std::shared_ptr<MessageLayer> layer;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace kc
