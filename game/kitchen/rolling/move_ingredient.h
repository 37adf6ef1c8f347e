// One filling ingredient for the roll. The player drags it (it follows the finger, in front of
// every ingredient taken before) and lets it go: it falls under physics, slows down ever more
// while all its marker children lie inside the wrapper's target area and settles there. A
// settled ingredient freezes and, unless it is the carrot, raises the invisible floor under the
// pile by half a unit so that the next ones land on top.
#pragma once

#include "audio/sound_definition.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/flow/fsm.h"
#include "input/pointer_events.h"

namespace eng {
class Collider2D;
class Rigidbody2D;
class Transform;
}  // namespace eng

namespace kc {

class MoveIngredient : public eng::Component,
                       public ICustomPointerGrabEvent,
                       public ICustomPointerGrabEventSettings {
    KC_COMPONENT(MoveIngredient)
public:
    enum class State { Uninitialized = 0, Startup = 1, Released = 2, Grabbed = 3, Finished = 4 };

    static constexpr float kFirstLayerOrder = -2;
    static constexpr float kLayerStep = 0.0001f;
    /// How much a settled ingredient raises the floor.
    static constexpr float kFloorRise = 0.5f;
    /// Drag gained per second inside the target; drag outside it.
    static constexpr float kDragGrowth = 3;
    static constexpr float kOutsideDrag = 1;
    static constexpr float kSettleSpeed = 0.1f;
    static constexpr float kSettleTime = 0.3f;
    static constexpr float kFallGravity = 5.5f;

    static float layerOrder;  // depth of the next grabbed ingredient; shared by all

    eng::Ref<eng::GameObject> bottomCollider;  // "bottomCollider", found on the first frame
    eng::Ref<eng::Collider2D> targetShape;     // the target area on the wrapper
    bool isInsideTarget = false;
    eng::Vec2 offset;  // ingredient minus pointer at grab start
    bool isGrabbed = false;
    eng::AssetRef<audio::SoundDefinition> touchSound;
    FSM<State> fsm;

    static void describe(eng::Fields<MoveIngredient>& f);

    bool grabEnabled() const override { return true; }
    bool grabOnPressed() const override { return true; }
    void OnStartGrab(InputHandle& handle) override;
    void OnUpdateGrab(InputHandle& handle) override;
    void OnEndGrab(InputHandle& handle) override;

    State state() const { return fsm.currentState; }
    /// All direct children's (x, y) lie inside the target; none: inside.
    bool MarkersInsideTarget() const;
    eng::Rigidbody2D* body() const { return body_; }

    void start() override;
    void fixedUpdate() override;
    void update() override;

private:
    void enter(State s);
    eng::Rigidbody2D* body_ = nullptr;
};

}  // namespace kc

KC_ENUM(kc::MoveIngredient::State, {"Uninitialized", 0}, {"Startup", 1}, {"Released", 2},
        {"Grabbed", 3}, {"Finished", 4})
