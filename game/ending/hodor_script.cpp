/*
 * Drives the ending by setting flags on other components and asking for scenes. update() unlocks
 * the handle, DoorOpener turns that into an open door, and the door's state machine reaching Open
 * starts one of two timed sequences here. These speak through the bubble layer, move the host by
 * animator triggers and finish with a scene request or a restart button.
 */
#include "game/ending/hodor_script.h"

#include "audio/audio_system.h"
#include "engine/core/engine.h"
#include "game/ending/door.h"
#include "game/ending/door_opener.h"
#include "game/flow/game_scene_manager.h"
#include "game/flow/game_state.h"
#include "game/flow/persistent_data.h"
#include "game/ui/bubble_messages.h"

namespace kc {

void HodorScript::describe(eng::Fields<HodorScript>& f) {
    KC_FIELDS(f, restartButtonMsg, notReadyMsg, gameOverMsg, welcomeMsg, belhomme, restartScene);
    KC_STATE(f, time, endSequenceStarted);
}

DoorOpener* HodorScript::opener() const {
    return gameObject().getComponent<DoorOpener>();
}

void HodorScript::trigger(const char* name) {
    if (belhomme) belhomme->setTrigger(name);
}

void HodorScript::requestScene(GameScene scene) {
    if (GameSceneManager* m = GameSceneManager::instance.get())
        GameSceneUtils::LoadScene(*m, scene, this);
}

void HodorScript::update() {
    time += eng::engine().time.deltaTime;
    DoorOpener* o = opener();
    Door* door = o ? o->door() : nullptr;
    if (time > kUnlockAfter && !endSequenceStarted && o)
        if (DoorHandle* h = o->handle()) h->isUnlocked = true;
    // Asked anew every frame; the scene manager makes one switch of them.
    if (time > kRestartAfter) requestScene(restartScene);
    // hasChangedState() stays true for as long as the door remains Open, so endSequenceStarted is
    // what keeps the ending to a single start.
    if (door && door->fsm.hasChangedState() && door->fsm.currentState == Door::State::Open &&
        !endSequenceStarted) {
        endSequenceStarted = true;
        // Without a GameState the meal counts as won.
        const GameState* gs = GameState::instance.get();
        // Calm play lets no game be lost, whatever an earlier game left in the flag.
        const bool lost = gs && gs->isGameLost && !PersistentData::CalmPlay();
        startSequence(lost ? loseSequence() : winSequence());
    }
}

eng::Sequence HodorScript::winSequence() {
    trigger("ah");
    co_await eng::waitSeconds(0.5);
    if (BubbleMessages* b = BubbleMessages::instance.get()) b->baseLayer().SetMessage(welcomeMsg);
    co_await eng::waitSeconds(1.5);
    trigger("cool");
    co_await eng::waitSeconds(1);
    requestScene(GameScene::EndWin);
}

// Counted from the start: refusal at 1 s, "nope" at 2.5, game over at 3.2, door closing at 4.5,
// button at 6.5. The 30-second rule still runs: for a door opened at 25 s it asks for the restart
// scene before the button appears.
eng::Sequence HodorScript::loseSequence() {
    trigger("ah");
    co_await eng::waitSeconds(1);
    if (BubbleMessages* b = BubbleMessages::instance.get()) b->baseLayer().SetMessage(notReadyMsg);
    co_await eng::waitSeconds(1.5);
    trigger("nope");
    co_await eng::waitSeconds(0.7);
    if (BubbleMessages* b = BubbleMessages::instance.get())
        b->baseLayer().SetMessage(BubbleMessageData(gameOverMsg, true, false));
    co_await eng::waitSeconds(1.3);
    // Closing alone would not last: while the handle is unlocked and at rest, the opener's next
    // update would set isOpen to true again.
    if (DoorOpener* o = opener()) {
        if (Door* d = o->door()) d->isOpen = false;
        o->setEnabled(false);  // the handle stays hidden: the door cannot open again
    }
    co_await eng::waitSeconds(2);
    if (BubbleMessages* b = BubbleMessages::instance.get()) {
        // The button can be pressed after this component is gone, so its action holds a Ref and
        // tests it instead of using a bare pointer.
        const eng::Ref<HodorScript> self(this);
        b->baseLayer().AddButton({restartButtonMsg, [self] {
                                      if (self) self->requestScene(self->restartScene);
                                  }});
    }
}

void Belhomme2::describe(eng::Fields<Belhomme2>& f) {
    KC_FIELDS(f, sound);
    f.method("Event_Hello", &Belhomme2::Event_Hello);
    f.method("Event_Done", &Belhomme2::Event_Done);
}

void Belhomme2::Event_Hello() {
    audio::AudioSystem::Play(sound, gameObject(), 1, 1);
}

}  // namespace kc
