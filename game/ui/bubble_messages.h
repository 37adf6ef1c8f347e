// The bubble service: every message to the player goes through it. It keeps a stack of
// message layers, index 0 the base layer (hints, the ending's lines); only the top layer is
// shown. A dialog pushes a layer of its own, which hides the hint below it until the dialog
// removes its layer again.
//
// Sits with a BubbleManager on one object of the main scene's canvas, for the whole run.
// Each frame it hands the top layer's changes (or a whole new top layer) to the manager,
// which makes and clears the bubble objects; changes to covered layers are not replayed,
// they are rebuilt from the layer's content when it is on top again.
//
//   BubbleMessages::instance->baseLayer().SetMessage(BubbleMessage::voiceLine("peel_it"));
//   auto layer = BubbleMessages::instance->AddLayer();             // a dialog
//   layer->AddButton({"Yes!", [] { /* ... */ }});
//   BubbleMessages::instance->RemoveLayer(layer);
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "game/ui/message_layer.h"

namespace kc {

class BubbleManager;

class BubbleMessages : public eng::Component {
    KC_COMPONENT(BubbleMessages)
public:
    /// The live service (a weak handle: none before it wakes and once its scene is gone).
    static eng::Ref<BubbleMessages> instance;

    /// Extra appearance delay for each further button, seconds.
    static constexpr float delayPerButton = 0.3f;

    /// Bottom first; the last one is shown. Never empty once awake.
    const std::vector<std::shared_ptr<MessageLayer>>& layers() const { return layers_; }
    /// The layer shown on the previous frame (null before the first frame).
    const std::shared_ptr<MessageLayer>& lastVisibleLayer() const { return lastVisibleLayer_; }

    /// layers()[0]: hints and the ending's lines go here.
    MessageLayer& baseLayer() const;
    /// A new empty layer on top.
    std::shared_ptr<MessageLayer> AddLayer();
    /// Takes `layer` out of the stack wherever it is; a layer not in it is ignored. The base
    /// layer cannot be removed (eng::Error naming the operation).
    void RemoveLayer(const std::shared_ptr<MessageLayer>& layer);
    /// ClearAll(mode) on every layer, bottom to top.
    void ClearAll(BubbleClearMode mode);

    void awake() override;
    void update() override;

private:
    std::vector<std::shared_ptr<MessageLayer>> layers_;
    std::shared_ptr<MessageLayer> lastVisibleLayer_;
    bool warnedNoManager_ = false;
};

}  // namespace kc
