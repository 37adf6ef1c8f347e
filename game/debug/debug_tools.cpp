/*
 * Opens the hidden menu through a shared static reference: the menu's owner publishes itself when
 * it wakes, and the enabler, which polls the input each frame, looks it up and switches the menu
 * object on. The skip and reset buttons attach their listeners when enabled and detach them when
 * disabled. Skipping acts on the running step state or, if there is none, on the result scene's
 * timer.
 */
#include "game/debug/debug_tools.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/flow/game_scene_manager.h"
#include "game/flow/game_state.h"
#include "game/flow/next_step_with_delay.h"
#include "game/flow/persistent_data.h"
#include "game/flow/step_state.h"

namespace kc {

eng::Ref<DebugMenuState> DebugMenuState::instance;

void DebugMenuState::awake() {
    instance = this;
    if (eng::GameObject* m = debugMenu.get()) m->setActive(false);
}

void DebugMenuState::onDestroy() {
    // Cleared only while it still points here, so a newer instance that has taken the reference
    // over keeps it.
    if (instance == this) instance = nullptr;
}

bool DebugEnabler::ChordHeld() {
    const eng::Input& in = eng::engine().input;
    return (in.key("left ctrl") || in.key("right ctrl")) &&
           (in.key("left shift") || in.key("right shift"));
}

void DebugEnabler::update() {
    eng::Engine& e = eng::engine();
    float dt = e.time.deltaTime;
    // A hold must be unbroken: dropping below the finger count puts the time back to 0, so two
    // holds of 3 s do not add up to one of 6 s. The chord works the same way.
    touchActiveTime = e.input.touchCount() >= kFingerCount ? touchActiveTime + dt : 0;
    keyActiveTime = ChordHeld() ? keyActiveTime + dt : 0;
    bool open = e.app.isEditor ? keyActiveTime > 0 || touchActiveTime > 0
                               : keyActiveTime > kKeyHold || touchActiveTime > kTouchHold;
    if (!open) return;
    DebugMenuState* state = DebugMenuState::instance.get();
    eng::GameObject* menu = state ? state->debugMenu.get() : nullptr;
    if (menu && !menu->activeSelf()) menu->setActive(true);
}

namespace {
NextStepWithDelay* openResultTimer() {
    return eng::engine().findObjectOfType<NextStepWithDelay>();
}
}  // namespace

void DebugSkipButton::onEnable() {
    // The callback captures a Ref and tests it, so a click that arrives after the button is gone
    // does nothing.
    listener_.attach(*this, [self = eng::Ref<DebugSkipButton>(this)] {
        if (self) self->OnClick();
    });
}

void DebugSkipButton::onDisable() {
    listener_.detach();
}

void DebugSkipButton::update() {
    GameSceneManager* m = GameSceneManager::instance.get();
    // The work below runs once per scene name, not on every frame. Whether there is anything to
    // skip is therefore judged on the first update that sees the new scene.
    if (!m || m->currentSceneName() == initializedScene) return;
    initializedScene = m->currentSceneName();
    if (auto* b = gameObject().getComponent<eng::ui::Button>())
        b->interactable = StepState::instance || openResultTimer();
}

void DebugSkipButton::OnClick() {
    GameSceneManager* m = GameSceneManager::instance.get();
    GameState* gs = GameState::instance.get();
    // A step state takes precedence: this branch returns even when no scene could be loaded, so
    // the timer is left alone during a step.
    if (StepState::instance) {
        RecipeStep* step = gs ? gs->currentStep.get() : nullptr;
        if (m && step) GameSceneUtils::LoadScene(*m, step->successScene, this);
        return;
    }
    if (NextStepWithDelay* timer = openResultTimer()) timer->remainingTime = 0;
}

void DebugResetButton::onEnable() {
    listener_.attach(*this, [] { PersistentData::ResetAll(); });
}

void DebugResetButton::onDisable() {
    listener_.detach();
}

void ToggleObjectOnKeypress::update() {
    eng::GameObject* t = targetObject.get();
    if (t && !key.empty() && eng::engine().input.keyDown(key)) t->setActive(!t->activeSelf());
}

void SimulatePlatformInEditor::awake() {
    PlatformConfig* pc = PlatformConfig::instance.get();
    // PlatformConfig must already have its instance when this wakes; otherwise nothing is
    // overridden, as there is no second try.
    if (!eng::engine().app.isEditor || !pc) return;
    pc->overridePlatformInEditor = true;
    pc->simulatedEditorPlatform = platform;
}

}  // namespace kc
