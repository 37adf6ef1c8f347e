// One-line screen components: collider heights that follow the camera, the frame rate, and
// two holders of settings with no behaviour of their own.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace kc {

/// Makes the object's box collider as high as the main camera's view (its width stays), so
/// a wall or floor collider spans the screen whatever its shape.
class ColliderHeightFromCameraHeight : public eng::Component {
    KC_COMPONENT(ColliderHeightFromCameraHeight)
public:
    static void describe(eng::Fields<ColliderHeightFromCameraHeight>&) {}
    void start() override { apply(); }
    void update() override { apply(); }
    void apply();
};

/// Asks the platform for 60 frames per second on its first frame.
class TargetFramerate : public eng::Component {
    KC_COMPONENT(TargetFramerate)
public:
    static void describe(eng::Fields<TargetFramerate>&) {}
    void start() override;
};

/// Kept in the scenes that carry it; the window's size is the backend's.
class FullscreenResolution : public eng::Component {
    KC_COMPONENT(FullscreenResolution)
public:
    static void describe(eng::Fields<FullscreenResolution>&) {}
};

/// Screenshot settings kept in the scenes; headless runs take screenshots with --screenshot.
class Screenshot : public eng::Component {
    KC_COMPONENT(Screenshot)
public:
    bool save = false;
    std::string baseFolder;
    std::string folder = "screenshots";
    static void describe(eng::Fields<Screenshot>& f) { KC_FIELDS(f, save, baseFolder, folder); }
};

}  // namespace kc
