// The hidden debug menu: it skips the current step and erases the saved flags. It opens only
// after Ctrl+Shift has been held for more than 1 s, or four fingers for more than 5 s (in the
// editor mode at once), and nothing closes it again but a new run.
// templates/debug/debug_menu.json holds the whole menu; the main scene places it once.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/flow/scene_navigation.h"

namespace kc {

/// Owns the menu object, hidden when it wakes.
class DebugMenuState : public eng::Component {
    KC_COMPONENT(DebugMenuState)
public:
    static eng::Ref<DebugMenuState> instance;
    eng::Ref<eng::GameObject> debugMenu;
    static void describe(eng::Fields<DebugMenuState>& f) { KC_FIELDS(f, debugMenu); }
    void awake() override;
    void onDestroy() override;
};

/// Watches for the opening chord or fingers.
class DebugEnabler : public eng::Component {
    KC_COMPONENT(DebugEnabler)
public:
    static constexpr int kFingerCount = 4;
    static constexpr float kKeyHold = 1, kTouchHold = 5;  // seconds, outside the editor
    float touchActiveTime = 0;
    float keyActiveTime = 0;
    static void describe(eng::Fields<DebugEnabler>& f) {
        KC_STATE(f, touchActiveTime, keyActiveTime);
    }
    /// Either Ctrl key with either Shift key.
    static bool ChordHeld();
    void update() override;
};

/// Skips the current step to its success scene, or ends a result scene's wait.
class DebugSkipButton : public eng::Component {
    KC_COMPONENT(DebugSkipButton)
public:
    std::string initializedScene;
    static void describe(eng::Fields<DebugSkipButton>& f) { KC_STATE(f, initializedScene); }
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void OnClick();

private:
    UIButtonListener listener_;
};

/// Erases every saved flag ("RESET ALL SAVED DATA").
class DebugResetButton : public eng::Component {
    KC_COMPONENT(DebugResetButton)
public:
    void onEnable() override;
    void onDisable() override;

private:
    UIButtonListener listener_;
};

/// Flips `targetObject` on and off when `key` goes down.
class ToggleObjectOnKeypress : public eng::Component {
    KC_COMPONENT(ToggleObjectOnKeypress)
public:
    eng::Ref<eng::GameObject> targetObject;
    std::string key;
    static void describe(eng::Fields<ToggleObjectOnKeypress>& f) {
        KC_FIELDS(f, targetObject, key);
        f.check(
            "key", [](const ToggleObjectOnKeypress& t) { return !t.key.empty(); },
            "a key name such as \"f1\"");
    }
    void update() override;
};

/// In the editor mode only: has PlatformConfig pretend to be `platform` from now on (set
/// when it wakes), so a phone's screens can be tried on a desktop.
class SimulatePlatformInEditor : public eng::Component {
    KC_COMPONENT(SimulatePlatformInEditor)
public:
    int platform = 11;
    static void describe(eng::Fields<SimulatePlatformInEditor>& f) { KC_FIELDS(f, platform); }
    void awake() override;
};

}  // namespace kc
