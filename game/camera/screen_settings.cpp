/*
 * Fits box colliders to the main camera's height and requests a frame rate.
 */
#include "game/camera/screen_settings.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/colliders2d.h"
#include "engine/render/camera.h"

namespace kc {

void ColliderHeightFromCameraHeight::apply() {
    auto* box = gameObject().getComponent<eng::BoxCollider2D>();
    eng::Camera* cam = eng::Camera::main();
    if (!box || !cam) return;
    // The orthographic size is half the view's height: 7.66 gives a collider 15.32 high.
    const float height = 2 * cam->orthographicSize;
    // An unchanged height is not set again each frame.
    if (box->size().y != height) box->setSize({box->size().x, height});
}

void TargetFramerate::start() {
    eng::engine().screen.targetFrameRate = 60;
}

}  // namespace kc
