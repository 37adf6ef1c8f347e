// Small components that move the player between scenes: buttons and a timer that request a
// scene, and the intro-skip mechanism (IntroSkipState and the components reading it).
#pragma once

#include "engine/anim/playable_director.h"
#include "engine/core/component.h"
#include "engine/render/ui_events.h"
#include "game/flow/game_scene.h"
#include "game/ui/sprite_button.h"

namespace kc {

/// Loads `scene` when the sprite button on its object is clicked.
class LoadSceneOnClick : public eng::Component {
    KC_COMPONENT(LoadSceneOnClick)
public:
    GameScene scene = GameScene::None;
    static void describe(eng::Fields<LoadSceneOnClick>& f) { KC_FIELDS(f, scene); }
    void onEnable() override;
    void onDisable() override;

private:
    SpriteButtonHook hook_;
};

/// Adds a click listener to the interface Button on its own object while enabled.
class UIButtonListener {
public:
    void attach(eng::Component& owner, std::function<void()> action);
    void detach();

private:
    eng::Ref<eng::ui::Button> button_;
    int id_ = 0;
    bool warned_ = false;
};

/// Loads `scene` when the interface button on its object is clicked.
class UILoadSceneButton : public eng::Component {
    KC_COMPONENT(UILoadSceneButton)
public:
    GameScene scene = GameScene::None;
    static void describe(eng::Fields<UILoadSceneButton>& f) { KC_FIELDS(f, scene); }
    void onEnable() override;
    void onDisable() override;

private:
    UIButtonListener listener_;
};

/// Goes back to the scene the player came from when the interface button is clicked.
class UIBackToPreviousSceneButton : public eng::Component {
    KC_COMPONENT(UIBackToPreviousSceneButton)
public:
    void onEnable() override;
    void onDisable() override;

private:
    UIButtonListener listener_;
};

/// Requests `scene` once `remainingTime` seconds of game time have passed (not while paused).
class LoadSceneWithDelay : public eng::Component {
    KC_COMPONENT(LoadSceneWithDelay)
public:
    GameScene scene = GameScene::None;
    float remainingTime = 6;
    static void describe(eng::Fields<LoadSceneWithDelay>& f) {
        KC_FIELDS(f, scene, remainingTime);
        f.state("requested", &LoadSceneWithDelay::requested_);
    }
    void update() override;

private:
    bool requested_ = false;
};

/// Whether this visit skips the intro: it plays after `title` and `start_cuisine`, and counts
/// as skipped after any other scene and at start-up.
class IntroSkipState : public eng::Component {
    KC_COMPONENT(IntroSkipState)
public:
    bool introSkipped = false;
    static void describe(eng::Fields<IntroSkipState>& f) { KC_STATE(f, introSkipped); }
    void onEnable() override;
};

/// Skips the intro when the interface button on its object is clicked.
class UISkipIntroButton : public eng::Component {
    KC_COMPONENT(UISkipIntroButton)
public:
    eng::Ref<IntroSkipState> skipState;
    static void describe(eng::Fields<UISkipIntroButton>& f) { KC_FIELDS(f, skipState); }
    void onEnable() override;
    void onDisable() override;

private:
    UIButtonListener listener_;
};

/// Hides the skip button, and shows it at the first press once a first launch was completed.
class ClickToEnableSkipButton : public eng::Component {
    KC_COMPONENT(ClickToEnableSkipButton)
public:
    eng::Ref<eng::GameObject> skipButton;
    static void describe(eng::Fields<ClickToEnableSkipButton>& f) { KC_FIELDS(f, skipButton); }
    void onEnable() override;
    void update() override;
};

/// Hands over to `targetObject` once the director's timeline has played out or the intro is
/// skipped (IntroSkipState on the same object).
class SwitchToObjectIfFinished : public eng::Component {
    KC_COMPONENT(SwitchToObjectIfFinished)
public:
    eng::Ref<eng::PlayableDirector> director;
    eng::Ref<eng::GameObject> targetObject;
    static void describe(eng::Fields<SwitchToObjectIfFinished>& f) {
        KC_FIELDS(f, director, targetObject);
    }
    void start() override { check(); }
    void update() override { check(); }

private:
    void check();
};

}  // namespace kc
