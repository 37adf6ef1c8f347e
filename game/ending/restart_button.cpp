/*
 * Each enabling starts a sequence that waits, then hands the base bubble layer a button; the scene
 * is requested only when that button is pressed.
 */
#include "game/ending/restart_button.h"

#include "game/flow/game_scene_manager.h"
#include "game/ui/bubble_messages.h"

namespace kc {

void RestartButtonOnEnable::describe(eng::Fields<RestartButtonOnEnable>& f) {
    KC_FIELDS(f, message, scene, delay);
    f.check(
        "delay", [](const RestartButtonOnEnable& r) { return r.delay >= 0; }, "seconds, 0 or more");
}

void RestartButtonOnEnable::onEnable() {
    startSequence(showLater());
}

eng::Sequence RestartButtonOnEnable::showLater() {
    co_await eng::waitSeconds(delay);
    BubbleMessages* bubbles = BubbleMessages::instance.get();
    if (!bubbles) co_return;
    // The action takes a copy of the scene instead of this component, so a press works even if the
    // component is gone by then.
    const GameScene target = scene;
    bubbles->baseLayer().AddButton({message, [target] {
                                        if (GameSceneManager* m = GameSceneManager::instance.get())
                                            GameSceneUtils::LoadScene(*m, target);
                                    }});
}

}  // namespace kc
