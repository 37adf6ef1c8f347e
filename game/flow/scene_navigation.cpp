/*
 * Turns clicks, elapsed time and the end of the intro into scene requests or object switches. The
 * button components attach a listener when enabled and detach it when disabled, and their requests
 * go to the GameSceneManager. The intro part shares one flag: IntroSkipState sets it from the
 * previous scene, the skip button can raise it, and SwitchToObjectIfFinished reads it on its own
 * object.
 */
#include "game/flow/scene_navigation.h"

#include "engine/anim/playable_director.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/ui_events.h"
#include "game/flow/game_scene_manager.h"
#include "game/flow/persistent_data.h"
#include "input/touch_input_manager.h"

namespace kc {

namespace {
void loadScene(const eng::Component& asker, GameScene scene) {
    if (GameSceneManager* m = GameSceneManager::instance.get())
        GameSceneUtils::LoadScene(*m, scene, &asker);
    else
        eng::logError(asker.describeSelf() + ": no GameSceneManager to load " +
                      GameSceneUtils::GetSceneName(scene));
}
}  // namespace

void LoadSceneOnClick::onEnable() {
    // The action keeps a Ref and tests it at the click, so a component that has gone by then is
    // not used.
    hook_.attach(*this, gameObject(), [self = eng::Ref<LoadSceneOnClick>(this)] {
        if (self) loadScene(*self, self->scene);
    });
}

void LoadSceneOnClick::onDisable() {
    hook_.detach();
}

void UIButtonListener::attach(eng::Component& owner, std::function<void()> action) {
    // Only one id is kept, so an earlier listener must go first or it could no longer be removed.
    detach();
    auto* button = owner.gameObject().getComponent<eng::ui::Button>();
    if (!button) {
        if (!warned_)
            eng::logWarning(owner.describeSelf() + ": needs an interface Button on its object");
        warned_ = true;
        return;
    }
    button_ = button;
    id_ = button->addListener(std::move(action));
}

void UIButtonListener::detach() {
    // The button may have gone before its listener, hence the test; calling this twice is harmless
    // because the reference is cleared.
    if (eng::ui::Button* b = button_.get()) b->removeListener(id_);
    button_ = nullptr;
    id_ = 0;
}

void UILoadSceneButton::onEnable() {
    listener_.attach(*this, [self = eng::Ref<UILoadSceneButton>(this)] {
        if (self) loadScene(*self, self->scene);
    });
}

void UILoadSceneButton::onDisable() {
    listener_.detach();
}

void UIBackToPreviousSceneButton::onEnable() {
    listener_.attach(*this, [self = eng::Ref<UIBackToPreviousSceneButton>(this)] {
        GameSceneManager* m = GameSceneManager::instance.get();
        if (!self || !m) return;
        if (m->previousSceneName().empty()) {
            // Started in this scene: there is nowhere to go back to.
            eng::logWarning(self->describeSelf() + ": no previous scene to go back to");
            return;
        }
        m->LoadScene(m->previousSceneName(), self.get());
    });
}

void UIBackToPreviousSceneButton::onDisable() {
    listener_.detach();
}

void LoadSceneWithDelay::update() {
    // The count runs on below zero while no manager exists, so the request goes out on the first
    // update that finds one.
    remainingTime -= eng::engine().time.deltaTime;
    if (remainingTime > 0 || requested_ || !GameSceneManager::instance) return;
    // One request is enough: the manager carries it out in this frame and this scene goes.
    requested_ = true;
    loadScene(*this, scene);
}

void IntroSkipState::onEnable() {
    const GameSceneManager* m = GameSceneManager::instance.get();
    const std::string previous = m ? m->previousSceneName() : std::string();
    // After "title" or "start_cuisine" this gives false; an empty name, as when there is no
    // manager, gives true.
    introSkipped = previous == "title" ? false : previous != "start_cuisine";
}

void UISkipIntroButton::onEnable() {
    listener_.attach(*this, [self = eng::Ref<UISkipIntroButton>(this)] {
        if (self && self->skipState) self->skipState->introSkipped = true;
    });
}

void UISkipIntroButton::onDisable() {
    listener_.detach();
}

void ClickToEnableSkipButton::onEnable() {
    if (skipButton) skipButton->setActive(false);
}

void ClickToEnableSkipButton::update() {
    if (skipButton && PersistentData::FirstLaunchComplete() && TouchInputManager::IsPointerDown())
        skipButton->setActive(true);
}

void SwitchToObjectIfFinished::check() {
    const eng::PlayableDirector* d = director.get();
    const IntroSkipState* skip = gameObject().getComponent<IntroSkipState>();
    // At 4 s of a 10 s timeline this is false and the object stays, unless the intro is skipped.
    // Without a director, skipping is the one way on.
    const bool played = d && d->time() >= d->duration();
    if (!played && !(skip && skip->introSkipped)) return;
    if (targetObject) targetObject->setActive(true);
    gameObject().setActive(false);
}

}  // namespace kc
