/*
 * Collects the block's pieces at start, then checks them each frame until one has cut progress,
 * and hides the marks.
 */
#include "game/kitchen/tofu/tofu_touch_precut.h"

namespace kc {

void TofuTouchPrecut::start() {
    tofus.clear();
    gameObject().getComponentsInChildren(tofus);
}

void TofuTouchPrecut::update() {
    if (started) return;
    for (const TofuTouchScript* piece : tofus) {
        if (!piece->hasCutStarted()) continue;
        // Latched before the marks are looked at, so a block without marks stops scanning too.
        started = true;
        if (eng::GameObject* marks = precut.get(); marks && marks->activeSelf())
            marks->setActive(false);
        return;
    }
}

}  // namespace kc
