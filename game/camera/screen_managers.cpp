/*
 * Keeps the current density and the small-screen verdict in two managers, and offers free
 * functions that also answer when no manager is present. The density manager updates before the
 * screen manager, which needs the density to turn pixels into inches.
 */
#include "game/camera/screen_managers.h"

#include "engine/core/engine.h"

namespace kc {

eng::Ref<DpiManager> DpiManager::Instance;
eng::Ref<ScreenManager> ScreenManager::Instance;

namespace {
constexpr float kFallbackDpi = 92;
}

void DpiManager::describe(eng::Fields<DpiManager>& f) {
    KC_FIELDS(f, defaultDpi, overrideDpiEnabled, overrideDpi, requireDpiUpdate);
    KC_STATE(f, platformDpi, dpi);
    f.check(
        "defaultDpi", [](const DpiManager& d) { return d.defaultDpi > 0; }, "a DPI above 0");
    f.check(
        "overrideDpi", [](const DpiManager& d) { return d.overrideDpi > 0; }, "a DPI above 0");
}

void DpiManager::onEnable() {
    Instance = this;
}

void DpiManager::onDisable() {
    // Another manager may have been enabled since; only the current holder clears the pointer.
    if (Instance.get() == this) Instance = nullptr;
}

void DpiManager::update() {
    const bool editor = eng::engine().app.isEditor;
    // Outside the editor the density is read once, until requireDpiUpdate is set again; in the
    // editor it is read every frame.
    if (requireDpiUpdate || editor) {
        const float reported = eng::engine().screen.dpi;
        platformDpi = reported > 0 ? reported : defaultDpi;
        requireDpiUpdate = false;
    }
    // The override never touches platformDpi, so switching it off restores the measured value.
    dpi = editor && overrideDpiEnabled ? overrideDpi : platformDpi;
}

void ScreenManager::describe(eng::Fields<ScreenManager>& f) {
    KC_STATE(f, isSmallScreen, aspectRatio);
}

void ScreenManager::onEnable() {
    Instance = this;
}

void ScreenManager::onDisable() {
    if (Instance.get() == this) Instance = nullptr;
}

void ScreenManager::update() {
    const float dpi = currentDpi();
    // 1080 pixels at 400 DPI are 2.7 inches, so small; exactly 3 inches is not.
    isSmallScreen = float(eng::engine().screen.height) / dpi < cutoffHeightInches;
    aspectRatio = screenAspect();
}

float currentDpi() {
    // A manager that has not updated yet still holds 0, so the screen's own value is used until
    // then.
    if (DpiManager::Instance && DpiManager::Instance->dpi > 0) return DpiManager::Instance->dpi;
    const float reported = eng::Engine::exists() ? eng::engine().screen.dpi : 0;
    return reported > 0 ? reported : kFallbackDpi;
}

bool isSmallScreen() {
    return ScreenManager::Instance && ScreenManager::Instance->isSmallScreen;
}

float screenAspect() {
    if (!eng::Engine::exists()) return 1;
    const eng::Screen& s = eng::engine().screen;
    return s.width > 0 && s.height > 0 ? float(s.width) / float(s.height) : 1;
}

}  // namespace kc
