// Doorbell rings that pop up over the screen once the kitchen clock has run out. The spawner
// sits on a user-interface rectangle and copies its ring template, one per interval of game
// time, to random places inside it, each tilted a little; rings are never removed. A ring
// released under a pointer tells its spawner, half a second of game time later, that it was
// tapped. The step state reads `objects` and `clicked`.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "input/pointer_events.h"

namespace kc {

class DringSpawner : public eng::Component {
    KC_COMPONENT(DringSpawner)
public:
    float timeUntilNextSpawn = 0;  // seconds
    float timeInterval = 1;        // seconds between two rings
    std::vector<eng::Ref<eng::GameObject>>
        objects;  // every ring made, in order; owned by the scene
    eng::Ref<eng::GameObject> dringTemplate;
    bool clicked = false;  // a ring was tapped; stays true

    static void describe(eng::Fields<DringSpawner>& f);
    void update() override;

private:
    void spawn();
    bool warnedNoTemplate_ = false;
};

/// On each ring: presses show through the animator bool "clickDown".
class DringScript : public eng::Component,
                    public ICustomPointerDownEvent,
                    public ICustomPointerUpEvent,
                    public ICustomPointerOutEvent {
    KC_COMPONENT(DringScript)
public:
    /// A tap counts this long after the release, in seconds of game time.
    static constexpr double kTapDelay = 0.5;

    void OnPointerDown(InputHandle& handle) override;
    void OnPointerUp(InputHandle& handle) override;
    void OnPointerOut(InputHandle& handle) override;

private:
    void setClickDown(bool down);
    eng::Sequence tapLater();
};

}  // namespace kc
