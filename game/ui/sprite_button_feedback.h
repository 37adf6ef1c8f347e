// What a sprite button shows while it is pointed at and pressed: an animator flag, a springy
// scale, and a larger hit area for a finger that wanders. Each sits on the button's object.
#pragma once

#include "engine/core/component.h"
#include "game/camera/implicit_spring.h"
#include "game/ui/sprite_button.h"

namespace eng {
class Animator;
class BoxCollider2D;
}  // namespace eng

namespace kc {

/// Sets the animator's bool "isPressed" to the button's isOverAndPressed each frame.
class SpriteButtonPressedAnimation : public eng::Component {
    KC_COMPONENT(SpriteButtonPressedAnimation)
public:
    void start() override;
    void update() override;

private:
    eng::Ref<SpriteButton> button_;
    eng::Ref<eng::Animator> animator_;
};

/// Eases the object's scale toward a goal: smaller while pressed over the button, a little
/// larger while only over it.
class SpriteButtonScaleFeedback : public eng::Component {
    KC_COMPONENT(SpriteButtonScaleFeedback)
public:
    eng::Ref<SpriteButton> button;  // none: the button of this object
    float damping = 200;
    float pressedScaleMultiplier = 0.98f;
    float overScaleMultiplier = 1.01f;
    ImplicitSpringBodyState springState{1, 0};
    eng::Vec3 scaleMultiplier{1, 1, 1};  // the scale at start

    static void describe(eng::Fields<SpriteButtonScaleFeedback>& f);
    /// The factor the spring heads for now.
    float goal() const;
    void start() override;
    void lateUpdate() override;
};

/// Grows the box collider by `scale` while the button is pressed over it.
class ScaleColliderWhileSpriteButtonIsPressed : public eng::Component {
    KC_COMPONENT(ScaleColliderWhileSpriteButtonIsPressed)
public:
    eng::Vec2 originalSize;
    eng::Vec2 scale{1, 1};

    static void describe(eng::Fields<ScaleColliderWhileSpriteButtonIsPressed>& f) {
        KC_FIELDS(f, scale);
        KC_STATE(f, originalSize);
    }
    void start() override;
    void update() override;

private:
    eng::Ref<SpriteButton> button_;
    eng::Ref<eng::BoxCollider2D> collider_;
};

}  // namespace kc
