/*
 * Carries the switch from the intro animation to player control, and places or toggles objects
 * from the main camera's state. CameraIntroMovement owns the interactionEnabled flag;
 * EnableObjectAfterCameraAnimation polls that flag each update, so no notification passes between
 * the two. The main camera is looked up afresh at each use, and a missing one is tolerated.
 */
#include "game/camera/camera_moves.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/ui/recipe_book.h"

namespace kc {

namespace {
eng::Animator* cameraAnimator() {
    eng::Camera* c = eng::Camera::main();
    return c ? c->gameObject().getComponent<eng::Animator>() : nullptr;
}
}  // namespace

void CameraIntroMovement::SetInteractionEnabled(bool enabled) {
    interactionEnabled = enabled;
    eng::engine().input.setCursorVisible(enabled);
    if (CameraDrag* d = backgroundScript.get()) d->setEnabled(enabled);
    if (eng::GameObject* b = inputBlocker.get()) b->setActive(!enabled);
}

void CameraIntroMovement::start() {
    const bool skipped = introSkipState && introSkipState->introSkipped;
    if (eng::Animator* a = cameraAnimator(); a && !skipped) a->setEnabled(true);
    SetInteractionEnabled(skipped);
}

void CameraIntroMovement::update() {
    eng::Animator* a = cameraAnimator();
    // The state on layer 0 is the end signal. With no animator there is nothing to wait for, so
    // interaction comes on at the first update.
    if (a && a->currentStateName(0) == kIntroState) return;
    if (a) a->setEnabled(false);
    if (!interactionEnabled) SetInteractionEnabled(true);
}

void EnableObjectAfterCameraAnimation::update() {
    if (!targetObject || !intro) return;
    if (targetObject->activeSelf() != intro->interactionEnabled)
        targetObject->setActive(intro->interactionEnabled);
}

void MoveToCenter::apply() {
    if (const eng::Camera* c = eng::Camera::main())
        transform().setPosition(c->viewportToWorldPoint({0.5f, 0.5f, distanceToCamera}));
}

void MoveToViewportPosition::apply() {
    const eng::Camera* c = eng::Camera::main();
    if (!c) return;
    const eng::Vec3 p = c->viewportToWorldPoint({viewportPos.x, viewportPos.y, 0});
    transform().setPosition({p.x, p.y, transform().position().z});
}

void MousePanHelper::update() {
    if (!target) return;
    const OpenRecipeBook* book = recipeBook ? recipeBook->getComponent<OpenRecipeBook>() : nullptr;
    // A missing book, component or container counts as closed, which leaves the mouse alone to
    // decide.
    const bool bookOpen = book && book->container && book->container->activeSelf();
    const bool show = eng::engine().input.mousePresent() && !bookOpen;
    if (target->activeSelf() != show) target->setActive(show);
}

}  // namespace kc
