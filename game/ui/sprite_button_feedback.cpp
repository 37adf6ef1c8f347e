/*
 * Drives three visual and physical responses from a SpriteButton's state, polled each frame rather
 * than received as events. Each component looks up its button in start, with a warning if there is
 * none, and then reads isOver or the pressed state in its update. The start methods also record
 * the original scale or collider size, which later frames multiply, so the changes do not build
 * up.
 */
#include "game/ui/sprite_button_feedback.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/colliders2d.h"

namespace kc {

namespace {
SpriteButton* ownButton(const eng::Component& c) {
    SpriteButton* b = c.gameObject().getComponent<SpriteButton>();
    if (!b) eng::logWarning(c.describeSelf() + ": needs a SpriteButton on its object");
    return b;
}
}  // namespace

void SpriteButtonPressedAnimation::start() {
    button_ = ownButton(*this);
    animator_ = gameObject().getComponent<eng::Animator>();
    if (!animator_) eng::logWarning(describeSelf() + ": needs an Animator on its object");
}

void SpriteButtonPressedAnimation::update() {
    SpriteButton* b = button_.get();
    if (eng::Animator* a = animator_.get(); a && b) a->setBool("isPressed", b->isOverAndPressed());
}

void SpriteButtonScaleFeedback::describe(eng::Fields<SpriteButtonScaleFeedback>& f) {
    KC_FIELDS(f, button, damping, pressedScaleMultiplier, overScaleMultiplier);
    KC_STATE(f, springState, scaleMultiplier);
}

// Being over the button is tested first: a pointer that is still pressed but has slid off gives 1,
// the resting scale.
float SpriteButtonScaleFeedback::goal() const {
    const SpriteButton* b = button.get();
    if (!b || !b->isOver) return 1;
    return b->isPressed() ? pressedScaleMultiplier : overScaleMultiplier;
}

void SpriteButtonScaleFeedback::start() {
    scaleMultiplier = transform().localScale();
    if (!button) button = ownButton(*this);
    // Position 1 and velocity 0 put the spring at rest at the original scale, so nothing moves
    // until the goal changes.
    springState = {1, 0};
}

void SpriteButtonScaleFeedback::lateUpdate() {
    springState = ImplicitSpring::simple_spring_damper_implicit(
        springState.x, springState.v, goal(), damping, eng::engine().time.deltaTime);
    // The spring value is a factor on the scale recorded at start: 2 with a spring at 0.98 is set
    // to 1.96.
    transform().setLocalScale(scaleMultiplier * springState.x);
}

void ScaleColliderWhileSpriteButtonIsPressed::start() {
    button_ = ownButton(*this);
    collider_ = gameObject().getComponent<eng::BoxCollider2D>();
    if (!collider_) {
        eng::logWarning(describeSelf() + ": needs a BoxCollider2D on its object");
        return;
    }
    originalSize = collider_->size();
}

void ScaleColliderWhileSpriteButtonIsPressed::update() {
    eng::BoxCollider2D* box = collider_.get();
    if (!box) return;
    const SpriteButton* b = button_.get();
    const eng::Vec2 factor = b && b->isOverAndPressed() ? scale : eng::Vec2{1, 1};
    // Example: an original size of 2 by 1 with a scale of 1.5 by 1 gives 3 by 1 while pressed, and
    // 2 by 1 again afterwards.
    const eng::Vec2 target{factor.x * originalSize.x, factor.y * originalSize.y};
    const eng::Vec2 d = box->size() - target;
    // Compares squared lengths, which saves a root; the limit amounts to a distance of about
    // 0.00001. The collider is therefore resized when the target changes, not on every frame.
    if (d.x * d.x + d.y * d.y >= 9.9999994e-11f) box->setSize(target);
}

}  // namespace kc
