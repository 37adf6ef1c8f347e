/*
 * Hands the camera components and one asset type to the engine's type registry. Everything happens
 * in a single function that keeps no state of its own and only passes on the registry it is given.
 */
#include "engine/core/asset.h"
#include "game/camera/aspect_ratio.h"
#include "game/camera/camera_drag.h"
#include "game/camera/camera_moves.h"
#include "game/camera/canvas_scaling.h"
#include "game/camera/screen_managers.h"
#include "game/camera/screen_settings.h"
#include "game/camera/small_screen.h"
#include "game/game_registration.h"

namespace kc {

// The lists are template arguments, fixed at compile time: a further component has to be named in
// one of them and have its header included above.
void registerCameraTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<DpiManager, ScreenManager, AspectRatio, AspectRatioFromScreen,
                            ClampAspectRatio, ApplyAspectRatioToCamera, ApplyAspectRatioToUI,
                            EnableCameraIfAspectWasClamped, SmallScreenOffset, SmallScreenZoom,
                            ScaleOnSmallScreen, UICanvasScaleOutputMultiplierFromScreenSize,
                            ScaleByCameraZoom, UISafeZone, UISetAlphaTestMinimum,
                            ColliderHeightFromCameraHeight, TargetFramerate, FullscreenResolution,
                            Screenshot>(registry);
    eng::registerComponents<CameraDrag, MoveCameraSidewaysIfTouching, CameraExtentsCollider,
                            CameraIntroMovement, EnableObjectAfterCameraAnimation, MoveToCenter,
                            MoveToViewportPosition, MousePanHelper>(registry);
    // Settings shared as an asset, not attached to an object, hence the separate call.
    eng::registerAssets<AspectRatioClampSettings>(registry);
}

}  // namespace kc
