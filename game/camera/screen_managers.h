// The screen's density and physical size, measured once per frame before everything else
// so that every component of the frame sees the same values.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kc {

/// The DPI in force: the platform's, or a default when the platform does not know it, or
/// (in the editor mode) an override to try a device's density on a desktop monitor.
class DpiManager : public eng::Component {
    KC_COMPONENT_ORDER(DpiManager, -1000)
public:
    static eng::Ref<DpiManager> Instance;  // set when enabled

    float defaultDpi = 92;
    bool overrideDpiEnabled = false;
    float overrideDpi = 109;
    bool requireDpiUpdate = true;  // cleared once read: a device's DPI does not change
    float platformDpi = 0;
    float dpi = 0;

    static void describe(eng::Fields<DpiManager>& f);
    void onEnable() override;
    void onDisable() override;
    void update() override;
};

/// Calls a screen "small" when it is less than three inches high (phones held sideways).
class ScreenManager : public eng::Component {
    KC_COMPONENT_ORDER(ScreenManager, -500)
public:
    static eng::Ref<ScreenManager> Instance;  // set when enabled
    static constexpr float cutoffHeightInches = 3;

    bool isSmallScreen = false;
    float aspectRatio = 1;  // screen width / height in pixels

    static void describe(eng::Fields<ScreenManager>& f);
    void onEnable() override;
    void onDisable() override;
    void update() override;
};

/// The DPI of the DpiManager, or the screen's own (the default DPI when it reports none)
/// while no manager runs: scenes tried without the main scene still scale sensibly.
float currentDpi();
/// ScreenManager's answer, or false while none runs.
bool isSmallScreen();
/// Screen width over height in pixels (1 for an empty screen).
float screenAspect();

}  // namespace kc
