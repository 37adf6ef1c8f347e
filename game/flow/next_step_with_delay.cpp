#include "game/flow/next_step_with_delay.h"

#include "engine/core/engine.h"
#include "game/flow/game_scene_manager.h"
#include "game/flow/game_state.h"

namespace kc {

void NextStepWithDelay::update() {
    remainingTime -= eng::engine().time.deltaTime;
    if (remainingTime > 0 || requested_) return;
    GameSceneManager* manager = GameSceneManager::instance.get();
    if (!manager) return;
    // One request: the manager carries it out in this frame, and this scene goes with it.
    requested_ = true;
    std::string scene = "end_door";
    if (GameState* gs = GameState::instance.get())
        if (eng::AssetRef<RecipeStep> next = gs->GetNextStep()) scene = next->sceneName();
    manager->LoadScene(scene, this);
}

}  // namespace kc
