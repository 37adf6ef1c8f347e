#include "game/flow/scene_fade.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/ui_graphics.h"

namespace kc {

void SceneFadeIn::update() {
    eng::Engine& e = eng::engine();
    const eng::Scene* active = e.scenes.activeScene();
    const std::string name = active ? active->name() : std::string();
    // The main scene is active only between two content scenes: no veil for it.
    if (name != shownScene && active && e.scenes.buildIndexOf(name) > 0) {
        shownScene = name;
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
