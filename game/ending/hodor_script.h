// The host behind the door and the ending's logic. The host counts the scene's time: after
// 20 seconds without a full press the handle unlocks by itself, and after 30 the game goes
// back to the kitchen whatever is happening. When the door has opened he welcomes a won
// meal (then the win scene) or turns a lost one away: refusal, game over, the door closes,
// and a restart button.
#pragma once

#include "audio/sound_definition.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/sequence.h"
#include "game/flow/game_scene.h"
#include "game/ui/bubble_message.h"

namespace kc {

class DoorOpener;

class HodorScript : public eng::Component {
    KC_COMPONENT(HodorScript)
public:
    static constexpr float kUnlockAfter = 20;   // seconds: the door opens by itself
    static constexpr float kRestartAfter = 30;  // seconds: back to the kitchen in any case

    BubbleMessage restartButtonMsg;
    BubbleMessage notReadyMsg;
    BubbleMessage gameOverMsg;
    BubbleMessage welcomeMsg;
    eng::Ref<eng::Animator> belhomme;
    /// Where the restart button and the 30-second rule lead: the kitchen.
    GameScene restartScene = GameScene::StartCuisine;
    float time = 0;  // seconds since the scene started
    bool endSequenceStarted = false;

    static void describe(eng::Fields<HodorScript>& f);
    void update() override;

private:
    DoorOpener* opener() const;
    void trigger(const char* name);
    void requestScene(GameScene scene);
    eng::Sequence winSequence();
    eng::Sequence loseSequence();
};

/// On the host's animated object: his voice, called by his animation's events.
class Belhomme2 : public eng::Component {
    KC_COMPONENT(Belhomme2)
public:
    eng::AssetRef<audio::SoundDefinition> sound;

    static void describe(eng::Fields<Belhomme2>& f);
    void Event_Hello();
    void Event_Done() {}
};

}  // namespace kc
