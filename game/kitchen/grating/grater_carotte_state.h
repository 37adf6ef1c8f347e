// The carrot's life in the grating step: it slides in from the left edge of the screen
// (kinematic, 30 units per second), drops under physics once all of it is on screen, is
// grated, and half a second after the last of it is gone plays its end sound and reports
// the task finished through the carrot's FinishState. Enabled again, it starts over.
#pragma once

#include "audio/sound_definition.h"
#include "engine/core/component.h"
#include "game/flow/fsm.h"

namespace kc {

class GrateCarrot;

class GraterCarotteState : public eng::Component {
    KC_COMPONENT(GraterCarotteState)
public:
    enum class State {
        Uninitialized = 0,
        Entering = 1,
        Playing = 2,
        WaitingForFinish = 3,
        Finished = 4
    };

    FSM<State> fsm;
    eng::AssetRef<audio::SoundDefinition> endSound;

    /// The entering speed, units per second to the right.
    static constexpr float kEnterSpeed = 30;
    /// How long the grated carrot waits before the task counts as finished, seconds.
    static constexpr float kFinishDelay = 0.5f;

    static void describe(eng::Fields<GraterCarotteState>& f) { KC_FIELDS(f, endSound); }

    State state() const { return fsm.currentState; }

    void onEnable() override;
    void update() override;

private:
    void step();
    void enter(State from, State to);
    GrateCarrot* carrot();
    bool reportedNoCarrot_ = false;
};

}  // namespace kc

KC_ENUM(kc::GraterCarotteState::State, {"Uninitialized", 0}, {"Entering", 1}, {"Playing", 2},
        {"WaitingForFinish", 3}, {"Finished", 4})
