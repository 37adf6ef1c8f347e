/*
 * Works out contact, grating and the carrot's speeds once per frame. The front end is taken into
 * the grater's space, where its place along and across the band decides the contact state; while
 * touching, the carrot is pushed back onto the surface and `fill` drops by the stroke speed. State
 * changes are only requested on the way and take effect near the end of update(), so contact
 * handling begins the frame after the carrot reaches the band. The velocity is measured last, from
 * the corrected position, and drives the grating of the next frame.
 */
#include "game/kitchen/grating/grate_carrot.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody2d.h"
#include "game/camera/math_utils.h"
#include "game/kitchen/grating/carotte_grab.h"
#include "game/kitchen/grating/grater.h"
#include "game/ui/task_message_sequence.h"

namespace kc {

namespace {
float stepTowards(float from, float to, float maxStep) {
    // Lands exactly on the target when it is within one step, so it never swings past it.
    if (std::fabs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}
}  // namespace

void GrateCarrot::describe(eng::Fields<GrateCarrot>& f) {
    KC_FIELDS(f, fill, length, grateSurface, grateSpeed);
    KC_STATE(f, prevPos, velocity, velocityAlongSurface, smoothVelocityAlongSurface);
    f.check(
        "length", [](const GrateCarrot& g) { return g.length > 0; }, "a length above 0");
}

eng::Vec3 GrateCarrot::GetEndPointLocal() const {
    // For length 10 this gives x = 5 at fill 1, 0.5 at fill 0.5 and -4 at fill 0, with the back
    // end at -5.
    return {length * (0.9f * std::clamp(fill, 0.0f, 1.0f) - 0.4f), 0, 0};
}

bool GrateCarrot::isGrabbed() const {
    const CarotteGrab* g = grab_.get();
    // Covers calls made before start() has filled `grab_`.
    if (!g) g = gameObject().getComponent<CarotteGrab>();
    return g && g->isGrabbed;
}

Grater* GrateCarrot::grater() const {
    return grateSurface ? grateSurface->getComponent<Grater>() : nullptr;
}

void GrateCarrot::start() {
    grab_ = gameObject().getComponent<CarotteGrab>();
    // Without this the first frame would measure a jump from the default position as speed.
    prevPos = transform().position();
}

void GrateCarrot::update() {
    const float dt = eng::engine().time.deltaTime;
    Grater* g = grater();
    if (!g) {
        // The flag limits the message to one per component, as this branch runs every frame.
        if (!reportedNoGrater_)
            eng::logError(describeSelf() +
                          ": field \"grateSurface\" must name an object with a "
                          "Grater; the carrot cannot be grated");
        reportedNoGrater_ = true;
    } else {
        eng::Transform& gt = g->transform();
        // 1. The front end in the grater's space.
        const eng::Vec3 end = transform().transformPoint(GetEndPointLocal());
        const eng::Vec3 local = gt.inverseTransformPoint(end);
        const float b = local.x, c = local.y;
        // 2. Where along and across the band it lies.
        const float t = MathUtils::InverseLerpUnclamped(g->min, g->max, b);
        const float h = g->WidthAt(t) / 2;
        // 0 at the lower edge and 1 at the upper: with h = 1.5, c = 0.75 gives 0.75 and c = 2
        // gives about 1.17, outside. The value must stay unclamped for the range tests below to
        // work.
        const float u = MathUtils::InverseLerpUnclamped(-h, h, c);
        const bool overGrater = t >= 0 && t <= 1;
        const bool inBand = u >= 0 && u <= 1;
        const bool grabbed = isGrabbed();
        float overlapTarget = 0;
        // 3. Contact.
        switch (fsm.currentState) {
            case TouchState::NotTouching:
                // Contact starts only inside the band, but once touching it ends only by letting
                // go or by u above 1. Sliding past the grater's ends or pressing below the band
                // keeps it.
                if (inBand && overGrater && grabbed) fsm.SetTarget(TouchState::Touching);
                break;
            case TouchState::Touching:
                // Depth below the band's upper edge: h = 1.5 and c = 1 give 0.5. Above the edge it
                // is negative, which Grater treats as no pressure.
                overlapTarget = h - c;
                if (!grabbed) {
                    // Let go on the grater: it bounces off the surface, toward the grater's +y.
                    if (auto* body = gameObject().getComponent<eng::Rigidbody2D>()) {
                        const eng::Vec2 v = body->velocity();
                        const eng::Vec3 lv = gt.rotation().inverse() * eng::Vec3{v.x, v.y, 0};
                        // A fifth of the speed is kept, and the part across the surface always
                        // points outward: local (4, -3) becomes (0.8, 2), since 0.6 is under the
                        // minimum.
                        const eng::Vec3 out{0.2f * lv.x,
                                            std::max(0.2f * std::fabs(lv.y), kMinBounceSpeed), 0};
                        const eng::Vec3 w = gt.rotation() * out;
                        body->setVelocity({w.x, w.y});
                    }
                    fsm.SetTarget(TouchState::NotTouching);
                } else if (u > 1) {
                    fsm.SetTarget(TouchState::NotTouching);  // pulled out past the band
                } else {
                    // Only the rotation is undone, so the speed stays in world units per second
                    // whatever the grater's scale.
                    const eng::Vec3 lv =
                        gt.rotation().inverse() * eng::Vec3{velocity.x, velocity.y, 0};
                    velocityAlongSurface = lv.x;
                    // Held on the surface: at the grater's ends beyond them, never through it.
                    const float b2 = overGrater ? b
                                                : std::clamp(b, std::min(g->min, g->max),
                                                             std::max(g->min, g->max));
                    // Only the lower edge needs a limit here, as u above 1 was handled before.
                    const float c2 = std::max(c, -h);
                    const eng::Vec3 target = gt.transformPoint({b2, c2, local.z});
                    const eng::Vec3 p = transform().position();
                    // Shifts the whole carrot by the front end's correction; a front end already
                    // within the limits leaves it where it is.
                    transform().setPosition({p.x + target.x - end.x, p.y + target.y - end.y, p.z});
                    // Strokes toward `max` move the carrot without shortening it.
                    if (velocityAlongSurface < 0) {
                        const float rate =
                            std::min(std::fabs(velocityAlongSurface) / kFullStrokeSpeed, 1.0f);
                        // At speed 2.5 the rate is 0.5; with grateSpeed 5 and a 0.02 s frame, fill
                        // loses 0.05.
                        fill = std::clamp(fill - rate * grateSpeed * dt, 0.0f, 1.0f);
                        if (fill < 1) {
                            if (!hints_)
                                hints_ = eng::engine().findObjectOfType<TaskMessageSequence>();
                            // FinishTask(0) is called on every grating frame, not just the first.
                            if (hints_) {
                                hints_->FinishTask(0);
                            } else if (!reportedNoHints_) {
                                eng::logError(
                                    describeSelf() +
                                    ": no TaskMessageSequence in the scene to move the hint on");
                                reportedNoHints_ = true;
                            }
                        }
                    }
                }
                break;
            default:
                // Reached only if the state holds a value outside the enum.
                throw std::out_of_range(describeSelf() + ": touch state " +
                                        std::to_string(int(fsm.currentState)) + " is out of range");
        }
        // 4. The grater's blade gives under the carrot.
        g->overlap = stepTowards(g->overlap, overlapTarget, 10 * dt);
    }
    // 5. Leaving the surface stops the along-surface speeds.
    TouchState from, to;
    // Otherwise the last stroke's speed would linger after contact and still reach the sound and
    // the looks that read it.
    if (fsm.UpdateAndChange(from, to) && from == TouchState::Touching) {
        velocityAlongSurface = 0;
        smoothVelocityAlongSurface = 0;
    }
    // 6.
    smoothVelocityAlongSurface +=
        (velocityAlongSurface - smoothVelocityAlongSurface) * std::clamp(5 * dt, 0.0f, 1.0f);
    // 7.
    const eng::Vec3 p = transform().position();
    // A frame of zero length gives zero speed instead of a division by zero.
    velocity = dt > 0 ? eng::Vec2{(p.x - prevPos.x) / dt, (p.y - prevPos.y) / dt} : eng::Vec2{};
    prevPos = p;
}

}  // namespace kc
