// The step scene's own state: runs the kitchen clock while the step is played, decides win
// or loss, plays the congratulating hands on a win and asks for the next scene. Also the
// one-flag components through which task objects report that they started or finished.
// Everything here lives and dies with its step scene.
#pragma once

#include <string>

#include "engine/anim/playable_director.h"
#include "engine/core/component.h"
#include "game/flow/fsm.h"

namespace kc {

class DringSpawner;

class StartState : public eng::Component {
    KC_COMPONENT(StartState)
public:
    bool hasStarted = false;
    static void describe(eng::Fields<StartState>& f) { KC_STATE(f, hasStarted); }
};

class FinishState : public eng::Component {
    KC_COMPONENT(FinishState)
public:
    bool isFinished = false;
    static void describe(eng::Fields<FinishState>& f) { KC_STATE(f, isFinished); }
};

/// The hands that congratulate the player, moved by the step's timeline. On its first frame
/// it makes the hands one unit in front of the main camera, as the camera's child, hidden,
/// and binds the timeline's first track to their animator.
class GoodJobHands : public eng::Component {
    KC_COMPONENT(GoodJobHands)
public:
    eng::Ref<eng::GameObject> handsTemplate;
    eng::Ref<eng::PlayableDirector> director;
    eng::Ref<eng::GameObject> instance;  // the hands made at start

    static void describe(eng::Fields<GoodJobHands>& f) { KC_FIELDS(f, handsTemplate, director); }
    void start() override;
    /// Shows the hands and plays the timeline from its start.
    void Play();
    /// True once the timeline's time has reached its duration (or there is no timeline).
    bool IsFinished() const;
};

class StepState : public eng::Component {
    KC_COMPONENT(StepState)
public:
    enum class State { Playing = 0, Success = 1, ReadyForLevelChange = 2 };

    /// The step state of the open step scene: set when enabled, cleared when disabled.
    /// Only StepState writes it; others read it.
    static eng::Ref<StepState> instance;

    bool success = false;                    // the task is done; task components set it
    bool isLastScene = false;                // the recipe's last step
    eng::Ref<eng::GameObject> dringSpawner;  // the doorbell spawner object, inactive at first

    static void describe(eng::Fields<StepState>& f);

    State state() const { return fsm.currentState; }
    float stateTime() const { return fsm.stateTime; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

    /// How long a lost step whose doorbells cannot ring waits before it goes to the door.
    static constexpr float kNoDoorbellsWait = 2;

private:
    void enter(State s);
    /// The spawner that rings for this step, or none with the reason in `why`.
    DringSpawner* doorbells(std::string& why) const;
    FSM<State> fsm;
    bool warnedNoGameState_ = false;
    float lostWithoutDoorbells_ = 0;  // seconds of game time
    bool reportedNoDoorbells_ = false;
};

}  // namespace kc

KC_ENUM(kc::StepState::State, {"Playing", 0}, {"Success", 1}, {"ReadyForLevelChange", 2})
