// One cabbage leaf, hinged at its base and held by a spring. The player grabs it and bends it
// round its hinge: a torque controller turns the body towards the pointer's angle. Bent past
// `breakAngle` while held, it tears off: its joints go, it plays its release sound and flies
// off sideways under strong gravity. The stretched pose shows while it is held.
//
// Angles are degrees, counter-clockwise positive. The animator sits on the object whose name
// keys `animationNames` ("feuille 01" to "feuille 06").
#pragma once

#include <string>
#include <vector>

#include "audio/sound_definition.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/flow/fsm.h"
#include "input/pointer_events.h"

namespace eng {
class Animator;
class Collider2D;
class HingeJoint2D;
class Rigidbody2D;
}  // namespace eng

namespace kc {

class Leaf : public eng::Component,
             public ICustomPointerGrabEvent,
             public ICustomPointerGrabEventSettings {
    KC_COMPONENT(Leaf)
public:
    enum class State { Uninitialized = 0, Alive = 1, Dead = 2 };

    /// Which pose state the animator of a leaf object of a given name plays.
    struct AnimationName {
        std::string object;
        std::string state;
        static void describe(eng::Fields<AnimationName>& f) { KC_FIELDS(f, object, state); }
    };

    float grabTorque = 0;  // the controller's torque in this physics step; 0 when not held
    bool isGrabbed = false;
    FSM<State> fsm;
    eng::AssetRef<audio::SoundDefinition> releaseSound;
    float rotationOffset = 0;  // body rotation minus pointer angle at grab start
    float breakAngle = 30;
    float spring = 100;
    float damping = 10;
    float maxTorque = 1000;
    eng::Vec2 currentWorldInputPos;
    eng::Vec2 rotationPivot;  // the hinge's anchor in the world, taken on the first frame
    std::vector<AnimationName> animationNames = {
        {"feuille 01", "chou1 elastique"}, {"feuille 02", "chou2 elastique"},
        {"feuille 03", "chou3 elastique"}, {"feuille 04", "chou4 elastique"},
        {"feuille 05", "chou5 elastique"}, {"feuille 06", "chou6 elastique"}};
    bool grabOnPressedFlag = false;  // set every frame by the cabbage: the front leaf only

    static void describe(eng::Fields<Leaf>& f);

    bool grabEnabled() const override { return fsm.currentState == State::Alive; }
    bool grabOnPressed() const override { return grabOnPressedFlag; }
    void OnStartGrab(InputHandle& handle) override;
    void OnUpdateGrab(InputHandle& handle) override;
    void OnEndGrab(InputHandle& handle) override;

    /// +1 when the leaf's tip side (local (0, 1)) is at or right of the pivot, else -1.
    float GetCurrentDir() const;
    /// The angle of `pos` about the pivot, 0 straight above it.
    float GetRotation(eng::Vec2 pos) const;
    /// The signed difference b - a brought into (-180, 180].
    static float DeltaAngle(float a, float b);
    /// The controller's torque for an angle error and an angular velocity, limited.
    float ControllerTorque(float error, float angularVelocity) const;
    /// The hinge's turn since it was made; 0 once the hinge is gone.
    float Bend() const;
    /// Whether a bend tears the leaf off: only a held leaf, only beyond the break angle.
    bool TearsAt(float bend) const {
        return isGrabbed && (bend > breakAngle || bend < -breakAngle);
    }
    /// The cabbage kills the last leaf: it falls off by itself.
    void Kill() { fsm.SetTarget(State::Dead); }
    bool isAlive() const { return fsm.currentState == State::Alive; }

    eng::Rigidbody2D* body() const { return body_; }

    void start() override;
    void fixedUpdate() override;
    void update() override;

private:
    void enterDead();
    eng::Rigidbody2D* body_ = nullptr;
    eng::HingeJoint2D* hinge_ = nullptr;
    eng::Animator* animator_ = nullptr;
    const std::string* poseState_ = nullptr;  // from animationNames, for the animator's object
    int shownPose_ = -1;                      // the normalised time last played
};

}  // namespace kc

KC_ENUM(kc::Leaf::State, {"Uninitialized", 0}, {"Alive", 1}, {"Dead", 2})
