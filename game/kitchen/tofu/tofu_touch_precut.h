// The dashed marks drawn on a fresh tofu block to show where it will be cut: they go as
// soon as any of the block's pieces has begun to be cut.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/kitchen/tofu/tofu_touch_script.h"

namespace kc {

class TofuTouchPrecut : public eng::Component {
    KC_COMPONENT(TofuTouchPrecut)
public:
    eng::Ref<eng::GameObject> precut;
    std::vector<TofuTouchScript*> tofus;  // the block's pieces, found on the first frame
    bool started = false;

    static void describe(eng::Fields<TofuTouchPrecut>& f) {
        KC_FIELDS(f, precut);
        KC_STATE(f, started);
    }
    void start() override;
    void update() override;
};

}  // namespace kc
