/*
 * Keeps the layer stack and, once per frame, compares its top with what was shown last. Callers
 * only edit layers; update turns the differences into BubbleManager calls, so several edits within
 * a frame lead to one rebuild. awake must run first, since it creates the base layer that the
 * other calls rely on.
 */
#include "game/ui/bubble_messages.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/ui/bubble_manager.h"

namespace kc {

eng::Ref<BubbleMessages> BubbleMessages::instance;

void BubbleMessages::awake() {
    if (instance && instance != this)
        eng::logWarning("Only one instance of BubbleMessages should exist (" + describeSelf() +
                        " replaces " + instance->describeSelf() + ")");
    instance = this;
    // Waking again drops the old layers, so the one added next is at the front and becomes the
    // base.
    layers_.clear();
    AddLayer();
}

MessageLayer& BubbleMessages::baseLayer() const {
    if (layers_.empty())
        throw eng::Error("BubbleMessages::baseLayer: " + describeSelf() + " has not woken yet");
    return *layers_.front();
}

std::shared_ptr<MessageLayer> BubbleMessages::AddLayer() {
    std::shared_ptr<MessageLayer> layer(new MessageLayer());
    layers_.push_back(layer);
    return layer;
}

void BubbleMessages::RemoveLayer(const std::shared_ptr<MessageLayer>& layer) {
    if (!layer) return;
    if (!layers_.empty() && layer == layers_.front())
        throw eng::Error("BubbleMessages::RemoveLayer: the base layer must stay (" +
                         describeSelf() + ")");
    // Erases nothing when the layer is not in the stack, so removing it twice is harmless.
    layers_.erase(std::remove(layers_.begin(), layers_.end(), layer), layers_.end());
}

void BubbleMessages::ClearAll(BubbleClearMode mode) {
    for (auto& layer : layers_) layer->ClearAll(mode);
}

void BubbleMessages::update() {
    if (layers_.empty()) return;
    std::shared_ptr<MessageLayer> top = layers_.back();
    // Compares identity, not content. Holding the last layer by shared_ptr keeps its address from
    // being reused by a new layer, even after removal.
    const bool newTop = top != lastVisibleLayer_;
    const bool rebuildButtons = newTop || top->hasButtonsChanged();
    const bool rebuildMessage = newTop || top->hasMessageChanged();
    // Settled before the manager runs: a bubble that fails to build is reported once, not
    // retried every frame.
    for (auto& layer : layers_) layer->ResetChangeFlag();
    lastVisibleLayer_ = top;

    BubbleManager* manager = gameObject().getComponent<BubbleManager>();
    if (!manager) {
        if ((rebuildButtons || rebuildMessage) && !warnedNoManager_)
            eng::logWarning(describeSelf() + ": no BubbleManager on this object; nothing is shown");
        warnedNoManager_ = true;
        return;
    }
    if (rebuildButtons) {
        manager->ClearButtons();
        const std::vector<BubbleButtonData> buttons = top->buttons();
        // Buttons appear one after another: delays 0, 0.3 and 0.6 for three of them.
        for (size_t i = 0; i < buttons.size(); ++i)
            manager->AddButton(buttons[i], float(i) * delayPerButton);
    }
    if (rebuildMessage) {
        if (top->hasMessage())
            manager->ShowMessage(top->message());
        else
            manager->ClearMessage();
    }
}

}  // namespace kc
