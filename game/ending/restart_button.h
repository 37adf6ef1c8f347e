// A restart button for the end of the game: when enabled, it adds a button bubble to the base
// layer (after `delay` seconds of game time) whose action opens `scene`. The win scene uses
// it until its own toys and restart objects arrive.
#pragma once

#include "engine/core/component.h"
#include "engine/core/sequence.h"
#include "game/flow/game_scene.h"
#include "game/ui/bubble_message.h"

namespace kc {

class RestartButtonOnEnable : public eng::Component {
    KC_COMPONENT(RestartButtonOnEnable)
public:
    BubbleMessage message;
    GameScene scene = GameScene::StartCuisine;
    float delay = 1;  // seconds

    static void describe(eng::Fields<RestartButtonOnEnable>& f);
    void onEnable() override;

private:
    eng::Sequence showLater();
};

}  // namespace kc
