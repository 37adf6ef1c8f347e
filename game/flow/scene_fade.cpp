#include "game/flow/scene_fade.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/ui_graphics.h"

namespace kc {

void SceneFadeIn::update() {
    eng::Engine& e = eng::engine();
    const eng::Scene* active = e.scenes.activeScene();
    // The main scene is active only between two content scenes: no veil for it. Compared in
    // place: a scene's name is often too long to copy without the heap.
    if (active && active->name() != shownScene && e.scenes.buildIndexOf(active->name()) > 0) {
        shownScene = active->name();
        alpha = 1;
    }
    if (alpha > 0)
        alpha = seconds > 0 ? std::max(0.0f, alpha - e.time.unscaledDeltaTime / seconds) : 0;
    auto* image = gameObject().getComponent<eng::ui::Image>();
    if (!image) return;
    image->color.a = alpha;
    image->raycastTarget = false;
    if (image->enabled() != (alpha > 0)) image->setEnabled(alpha > 0);
}

}  // namespace kc
