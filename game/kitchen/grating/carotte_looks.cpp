/*
 * Turns the state of a GrateCarrot into shape, pictures and particles without ever writing back to
 * it. Most of it follows `fill` directly; the particles work from the change in `fill` since the
 * last frame, and the tilt from the smoothed stroke speed, so these two carry state of their own
 * between frames. Each component does nothing while its `carotte` is unset.
 */
#include "game/kitchen/grating/carotte_looks.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/colliders2d.h"
#include "engine/render/particle_system.h"
#include "game/kitchen/grating/grate_carrot.h"

namespace kc {

namespace {
float fillOf(const GrateCarrot& c) {
    return std::clamp(c.fill, 0.0f, 1.0f);
}
}  // namespace

void CarotteCollider::fixedUpdate() {
    auto* capsule = gameObject().getComponent<eng::CapsuleCollider2D>();
    if (!carotte || !capsule) return;
    const eng::Vec2 size = capsule->size(), off = capsule->offset();
    // The capsule's height stays fixed and its back end stays put. With length 10, height 2 and
    // fill 0.5, d is 8: offset -2 and width 6, so it spans -5 to 1. At fill 0 it is a 2 by 2 stub
    // from -5 to -3.
    const float d = carotte->length - size.y, f = fillOf(*carotte);
    const eng::Vec2 newOffset{-d * 0.5f * (1 - f), off.y};
    const eng::Vec2 newSize{size.y + d * f, size.y};
    // Only on a change: each new shape is rebuilt inside physics.
    if (newOffset.x != off.x) capsule->setOffset(newOffset);
    if (newSize.x != size.x) capsule->setSize(newSize);
}

void CarotteEnd::update() {
    if (!carotte) return;
    const float s = inversed ? -1.0f : 1.0f;
    transform().setLocalPosition({s * carotte->GetEndPointLocal().x, 0, 0});
}

void CarotteAnimation::update() {
    auto* anim = gameObject().getComponent<eng::Animator>();
    if (!carotte || !anim) return;
    // The animation time is the grated share: fill 0.25 shows the state at 0.75.
    if (carotte->fill > 0)
        anim->play("raper_karotte", -1, 1 - carotte->fill);
    else
        anim->setTrigger("carottes_sont_cuites");
}

void CarotteParticles::start() {
    // Starting from the present fill keeps a carrot that begins partly grated from spraying at
    // once.
    if (carotte) lastFill = carotte->fill;
}

void CarotteParticles::update() {
    if (!carotte) return;
    if (eng::GameObject* g = carotte->grateSurface.get()) {
        eng::Vec3 p = transform().position();
        p.x = g->transform().position().x;
        transform().setPosition(p);
    }
    // A fill that goes up counts as nothing removed.
    const float removed = std::max(lastFill - carotte->fill, 0.0f);
    spawnCount += removed * multiplier;
    // Whole bits are emitted and the fraction waits for later frames: with multiplier 50, a drop
    // of 0.03 makes 1.5, so one bit goes out and 0.5 stays. Slow grating would otherwise emit
    // nothing.
    const int n = int(std::floor(spawnCount));
    if (n > 0) {
        spawnCount -= float(n);
        if (auto* ps = gameObject().getComponent<eng::ParticleSystem>()) ps->emit(n);
    }
    lastFill = carotte->fill;
}

void CarotteRotationVisual::lateUpdate() {
    if (!carotte) return;
    if (carotte->touchState() == GrateCarrot::TouchState::Touching && carotte->isGrabbed()) {
        // Speed toward `max` is positive and lowers the angle; a grating stroke raises it again,
        // up to the limit of 0.
        rotation -= carotte->smoothVelocityAlongSurface;
    } else {
        // Back toward level by the shorter way round.
        float delta = std::fmod(0 - rotation, 360.0f);
        if (delta > 180) delta -= 360;
        if (delta < -180) delta += 360;
        // Covers a share of what is left: from -15 degrees with a 0.02 s frame it moves a fifth,
        // to -12. The clamp stops a long frame from overshooting level.
        rotation += delta * std::clamp(10 * eng::engine().time.deltaTime, 0.0f, 1.0f);
    }
    rotation = std::clamp(rotation, -20.0f, 0.0f);
    transform().setLocalRotation(eng::Quat::turnDegrees(rotation));
}

}  // namespace kc
