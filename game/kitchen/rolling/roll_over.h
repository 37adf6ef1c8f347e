// The roll-over phase of the rolling step. CheckEndScript waits for every ingredient to settle,
// then starts the second hint, shows the start object and lets the small character invite the
// player. Pressing the start object brings up the roll-over, whose ZipScript folds the wrapper
// over the filling as the pointer goes down over the roll; 85% of the way wins the step and
// the fold stays where it is.
#pragma once

#include <vector>

#include "audio/sound_definition.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/flow/fsm.h"
#include "input/pointer_events.h"

namespace eng {
class Animator;
class Collider2D;
}  // namespace eng

namespace kc {

class MoveIngredient;
class TaskMessageSequence;

class CheckEndScript : public eng::Component {
    KC_COMPONENT(CheckEndScript)
public:
    enum class State { Playing = 0, Finished = 1 };

    eng::Ref<eng::GameObject> ingredientsContainer;
    eng::Ref<eng::GameObject> startZip;  // inactive at first
    std::vector<eng::Ref<MoveIngredient>> ingredients;
    FSM<State> fsm;

    static void describe(eng::Fields<CheckEndScript>& f);

    State state() const { return fsm.currentState; }

    void start() override;
    void update() override;
};

class StartZipScript : public eng::Component, public ICustomPointerDownEvent {
    KC_COMPONENT(StartZipScript)
public:
    eng::Ref<eng::GameObject> zipObj;  // the roll-over, inactive at first

    static void describe(eng::Fields<StartZipScript>& f) { KC_FIELDS(f, zipObj); }

    void OnPointerDown(InputHandle& handle) override;
};

class ZipScript : public eng::Component {
    KC_COMPONENT(ZipScript)
public:
    static constexpr float kBeganAt = 0.1f;
    static constexpr float kWonAt = 0.85f;

    eng::Ref<eng::Animator> rollOver;  // the animator of "rollOverSprite", found on the first frame
    float height = 0;                  // of the own collider's bounds, first frame
    eng::Ref<eng::Collider2D> collider;
    eng::Ref<eng::GameObject> bottomCollider;
    eng::Vec3 bottomColliderPos;  // where the floor was when the scene loaded
    eng::AssetRef<audio::SoundDefinition> wrap;
    bool soundNotYet = false;  // true once `wrap` was played

    static void describe(eng::Fields<ZipScript>& f);

    /// The floor's starting place, taken when the scene loads: by the time the roll-over
    /// wakes, the settled ingredients have raised it.
    void RememberFloor(eng::GameObject* floor);
    /// How far below the top of the roll `y` is, in [0, 1].
    float Progress(float y) const;

    void awake() override;
    void start() override;
    void update() override;

private:
    bool haveFloorPos_ = false;
};

}  // namespace kc

KC_ENUM(kc::CheckEndScript::State, {"Playing", 0}, {"Finished", 1})
