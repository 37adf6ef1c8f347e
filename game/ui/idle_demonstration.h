// Shows a child who has done nothing for a while what to do: a hand moves along the gesture
// on the object itself (or taps it) and the hint is said again. Any press hides the hand at
// once, and nothing shows while a finger or the mouse button is held.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/ui/bubble_message.h"

namespace kc {

class IdleDemonstration : public eng::Component {
    KC_COMPONENT(IdleDemonstration)
public:
    eng::Ref<eng::GameObject> hand;    // the hand's picture, its fingertip at its origin
    eng::Ref<eng::GameObject> target;  // the path's space; none: this object
    /// When set, the first of these still waiting for a touch (active, its 2D collider, if it
    /// has one, enabled) is the target; none left, nothing shows.
    std::vector<eng::Ref<eng::GameObject>> targets;
    std::vector<eng::Vec2> path;  // in target-local units; one point: the hand taps it
    float pathSeconds = 1.5f;     // the gesture's length
    float idleSeconds = 5;        // idle time before the first showing
    float repeatSeconds = 9;      // between showings while still idle
    BubbleMessage message;        // said again with each showing; none: silent

    float idleTime = 0;   // seconds without a press, game time
    float showTime = -1;  // seconds into the current showing; below 0: hidden
    int shownCount = 0;

    static void describe(eng::Fields<IdleDemonstration>& f);

    /// Counts as activity: the wait starts over and a showing hand goes.
    void Poke();
    /// One frame: `pressed` when a pointer went down in it, `held` while one is down.
    void step(float dt, bool pressed, bool held);
    bool isShowing() const { return showTime >= 0; }
    /// Where the fingertip is `t` seconds into a showing, in the target's local units, and
    /// how far it is pressed in (0 up, 1 down).
    eng::Vec2 pointAt(float t, float* press = nullptr) const;
    float showingSeconds() const;

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void hide();
    void place();
    const eng::GameObject* space() const;
    float nextShow_ = 0;
    eng::Vec3 handScale_{1, 1, 1};
    bool haveScale_ = false;
};

}  // namespace kc
