/*
 * Steers the idle demonstration by the carrot's state and lets its hand carry the carrot. Each
 * update first switches the demonstration on or off, then moves or drops the carrot, and rebuilds
 * the path only while nothing is showing. The path points are positions of the carrot's origin, in
 * the local space of the demonstration's target, or of the demonstration itself without one;
 * carry() turns them back to world space with the same choice.
 */
#include "game/kitchen/grating/carotte_demo_path.h"

#include "engine/physics/rigidbody2d.h"
#include "game/kitchen/grating/carotte_grab.h"
#include "game/kitchen/grating/grate_carrot.h"
#include "game/kitchen/grating/grater.h"
#include "game/kitchen/grating/grater_carotte_state.h"
#include "game/ui/idle_demonstration.h"

namespace kc {

void CarotteDemoPath::carry(IdleDemonstration& d, GrateCarrot& c) {
    auto* body = c.gameObject().getComponent<eng::Rigidbody2D>();
    auto* grab = c.gameObject().getComponent<CarotteGrab>();
    float press = 0;
    const eng::Vec2 at = d.isShowing() ? d.pointAt(d.showTime, &press) : eng::Vec2{};
    // The player's grab wins over the hand: both would otherwise write the carrot's position.
    const bool carry = d.enabled() && d.isShowing() && press > 0.5f && !(grab && grab->isGrabbed);
    if (carry) {
        const eng::Transform& space = d.target ? d.target->transform() : d.transform();
        const eng::Vec3 w = space.transformPoint({at.x, at.y, 0});
        const eng::Vec3 p = c.transform().position();
        c.transform().setPosition({w.x, w.y, p.z});
        if (body && !body->isKinematic()) body->setIsKinematic(true);
        if (body) body->setVelocity({0, 0});
    } else if (carrying_ && body && !(grab && grab->isGrabbed)) {
        // Reached only if the hand carried it last frame. When the player has taken the carrot
        // meanwhile, the body stays kinematic and CarotteGrab frees it on release.
        body->setIsKinematic(false);  // the hand is gone: it drops
    }
    carrying_ = carry;
}

void CarotteDemoPath::update() {
    IdleDemonstration* d = demo.get();
    GrateCarrot* c = carotte.get();
    if (!d || !c) return;
    const auto* life = c->gameObject().getComponent<GraterCarotteState>();
    // A carrot without a GraterCarotteState counts as ready to grate.
    const bool playing = !life || life->state() == GraterCarotteState::State::Playing;
    // Done before carry(), so that a demonstration stopped here lets go of the carrot in the same
    // frame.
    if (d->enabled() != playing) d->setEnabled(playing);
    carry(*d, *c);
    Grater* g = c->grater();
    // While the hand shows, the carrot moves with it, so a path rebuilt from the carrot's position
    // would shift under the hand.
    if (!playing || !g || d->isShowing()) return;

    // Where the hand holds the carrot when its front end is at a point of the grater.
    const eng::Transform& ct = c->transform();
    const eng::Vec3 grip = ct.position();
    // World offset from the carrot's origin to its front end. With an offset of (5, 0), bringing
    // the front end to x = 12 puts the hand at x = 7.
    const eng::Vec3 toEnd = ct.transformPoint(c->GetEndPointLocal()) - grip;
    auto handAt = [&](float t) {
        const float b = g->min + (g->max - g->min) * t;
        return g->transform().transformPoint({b, 0, 0}) - toEnd;
    };
    const eng::Transform& space = d->target ? d->target->transform() : d->transform();
    auto local = [&](eng::Vec3 w) {
        const eng::Vec3 l = space.inverseTransformPoint(w);
        return eng::Vec2{l.x, l.y};
    };
    d->path.clear();
    d->path.push_back(local(grip));
    // Each stroke adds two points, so 2 strokes give 5 with the starting grip. Going from 0.8 to
    // 0.15 runs toward `min`, the direction that grates.
    for (int i = 0; i < strokes; ++i) {
        d->path.push_back(local(handAt(0.8f)));
        d->path.push_back(local(handAt(0.15f)));
    }
}

}  // namespace kc
