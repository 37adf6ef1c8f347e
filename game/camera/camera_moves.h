// Components that move objects with the camera or with its intro: the hand-over from the
// kitchen's intro camera animation ("startcuisinecamera") to free dragging, objects pinned to
// a viewport point, and the mouse pan hint.
#pragma once

#include "engine/core/component.h"
#include "game/camera/camera_drag.h"
#include "game/flow/scene_navigation.h"

namespace kc {

class OpenRecipeBook;

/// While the main camera's animator plays "startcuisinecamera" the player cannot drag (the
/// cursor hidden, touches swallowed by `inputBlocker`); after it, or when the intro is
/// skipped, interaction is on for good.
class CameraIntroMovement : public eng::Component {
    KC_COMPONENT(CameraIntroMovement)
public:
    static constexpr const char* kIntroState = "startcuisinecamera";
    eng::Ref<CameraDrag> backgroundScript;
    eng::Ref<eng::GameObject> inputBlocker;
    bool interactionEnabled = false;
    eng::Ref<IntroSkipState> introSkipState;

    static void describe(eng::Fields<CameraIntroMovement>& f) {
        KC_FIELDS(f, backgroundScript, inputBlocker, introSkipState);
        KC_STATE(f, interactionEnabled);
    }
    void SetInteractionEnabled(bool enabled);
    void start() override;
    void update() override;
};

/// Keeps `targetObject` active exactly while the intro's interaction is on.
class EnableObjectAfterCameraAnimation : public eng::Component {
    KC_COMPONENT(EnableObjectAfterCameraAnimation)
public:
    eng::Ref<eng::GameObject> targetObject;
    eng::Ref<CameraIntroMovement> intro;
    static void describe(eng::Fields<EnableObjectAfterCameraAnimation>& f) {
        KC_FIELDS(f, targetObject, intro);
    }
    void update() override;
};

/// Puts its object at the main camera's viewport centre, `distanceToCamera` in front of it.
class MoveToCenter : public eng::Component {
    KC_COMPONENT(MoveToCenter)
public:
    float distanceToCamera = 1;
    static void describe(eng::Fields<MoveToCenter>& f) { KC_FIELDS(f, distanceToCamera); }
    void onEnable() override { apply(); }
    void update() override { apply(); }

private:
    void apply();
};

/// Puts its object's x and y at a viewport point of the main camera, keeping its z.
class MoveToViewportPosition : public eng::Component {
    KC_COMPONENT(MoveToViewportPosition)
public:
    eng::Vec2 viewportPos;
    static void describe(eng::Fields<MoveToViewportPosition>& f) { KC_FIELDS(f, viewportPos); }
    void onEnable() override { apply(); }
    void update() override { apply(); }

private:
    void apply();
};

/// Shows `target` (the "drag to look around" hint) while a mouse is there and the recipe
/// book is closed.
class MousePanHelper : public eng::Component {
    KC_COMPONENT(MousePanHelper)
public:
    eng::Ref<eng::GameObject> recipeBook;
    eng::Ref<eng::GameObject> target;
    static void describe(eng::Fields<MousePanHelper>& f) { KC_FIELDS(f, recipeBook, target); }
    void update() override;
};

}  // namespace kc
