/*
 * Counts down in game time to add rings under the spawner's object, and turns pointer events on a
 * ring into an animator bool and, after a delay, a flag on the spawner. The ring finds its spawner
 * by searching its parents, which works because spawn() makes each ring a child of the spawner's
 * object. The two classes share nothing else.
 */
#include "game/characters/dring_spawner.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/ui_canvas.h"
#include "game/flow/persistent_data.h"

namespace kc {

void DringSpawner::describe(eng::Fields<DringSpawner>& f) {
    KC_FIELDS(f, timeInterval, dringTemplate);
    KC_STATE(f, timeUntilNextSpawn, objects, clicked);
}

void DringSpawner::update() {
    // Calm play never rings, whoever switched the spawner on.
    if (PersistentData::CalmPlay()) return;
    // The countdown begins at 0, so the first ring comes on the first update that gets this far,
    // not one interval later.
    timeUntilNextSpawn -= eng::engine().time.deltaTime;
    if (timeUntilNextSpawn > 0) return;
    spawn();
    // The interval is set afresh, not added, so overshoot is dropped: with a 1 s interval, a frame
    // of 2.5 s still makes one ring, not two.
    timeUntilNextSpawn = timeInterval;
}

void DringSpawner::spawn() {
    if (!dringTemplate) {
        if (!warnedNoTemplate_)
            eng::logError(describeSelf() + ": field \"dringTemplate\" must name the ring template");
        warnedNoTemplate_ = true;
        return;
    }
    eng::Engine& e = eng::engine();
    const float tilt = float(e.random.range(-30, 30));
    eng::GameObject* ring = e.instantiate(*dringTemplate, eng::Vec3{0, 0, 0},
                                          eng::Quat::turnDegrees(tilt), &gameObject());
    auto* area = gameObject().getComponent<eng::ui::RectTransform>();
    auto* place = ring->getComponent<eng::ui::RectTransform>();
    // If either object lacks a RectTransform, the ring stays where instantiate put it but is still
    // recorded in objects.
    if (area && place) {
        const eng::Rect r = area->rect();
        place->anchoredPosition = {e.random.range(r.x, r.x + r.w), e.random.range(r.y, r.y + r.h)};
    }
    objects.push_back(ring);
}

void DringScript::setClickDown(bool down) {
    if (auto* anim = gameObject().getComponentInChildren<eng::Animator>(true))
        anim->setBool("clickDown", down);
}

void DringScript::OnPointerDown(InputHandle&) {
    setClickDown(true);
}
// Sliding off the ring ends the pressed look but does not itself start a tap.
void DringScript::OnPointerOut(InputHandle&) {
    setClickDown(false);
}

void DringScript::OnPointerUp(InputHandle&) {
    setClickDown(false);
    startSequence(tapLater());
}

eng::Sequence DringScript::tapLater() {
    co_await eng::waitSeconds(kTapDelay);
    // The spawner is looked up after the wait; if none is found above the ring, the tap is
    // dropped.
    if (auto* spawner = gameObject().getComponentInParent<DringSpawner>()) spawner->clicked = true;
}

}  // namespace kc
