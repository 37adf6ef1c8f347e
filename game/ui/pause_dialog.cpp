/*
 * Turns button presses into the GameState pause flag, and that flag into the dialog and the hands.
 * PressPauseScript flips it; SetObjectActiveIfPaused and PauseHandsAnimation poll it in update, so
 * they need no word from whoever changed it. PauseUI works on layers: push() adds one to the
 * bubble stack and to `layers`, remove() takes it out of both, and onDisable() clears what is
 * left. Its resume button just clears the flag, and the dialog goes once its object is disabled.
 */
#include "game/ui/pause_dialog.h"

#include "audio/audio_system.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "game/flow/game_scene_manager.h"
#include "game/flow/game_state.h"
#include "game/ui/bubble_messages.h"
#include "input/touch_input_manager.h"

namespace kc {

namespace {
// False when there is no GameState, so the polling components fall back to their unpaused state.
bool isPaused() {
    return GameState::instance && GameState::instance->isPaused;
}
}  // namespace

void PressPauseScript::onEnable() {
    listener_.attach(*this, [self = eng::Ref<PressPauseScript>(this)] {
        if (self) self->OnClick();
    });
}

void PressPauseScript::onDisable() {
    listener_.detach();
}

void PressPauseScript::OnClick() {
    audio::AudioSystem::Play(sound, gameObject(), 1, 1);
    if (TouchInputManager* input = TouchInputManager::instance.get())
        input->ReleaseAllUntilLifted();
    // A second press resumes. The sound and the release above happen even without a GameState to
    // flip.
    if (GameState* gs = GameState::instance.get())
        gs->isPaused = !gs->isPaused;
    else
        eng::logError(describeSelf() + ": no GameState to pause");
}

void SetObjectActiveIfPaused::update() {
    if (eng::GameObject* t = target.get()) t->setActive(isPaused());
}

// Null when the service is missing, and then nothing is recorded; callers must test the result.
std::shared_ptr<MessageLayer> PauseUI::push() {
    BubbleMessages* bubbles = BubbleMessages::instance.get();
    if (!bubbles) {
        eng::logError(describeSelf() + ": no BubbleMessages to show the dialog");
        return nullptr;
    }
    auto layer = bubbles->AddLayer();
    layers.push_back(layer);
    return layer;
}

// `layer` must not refer to an element of `layers`, because std::erase shifts elements while still
// comparing with it. Both callers pass the temporary from weak.lock().
void PauseUI::remove(const std::shared_ptr<MessageLayer>& layer) {
    if (BubbleMessages* bubbles = BubbleMessages::instance.get()) bubbles->RemoveLayer(layer);
    std::erase(layers, layer);
}

void PauseUI::ShowPauseDialog() {
    auto layer = push();
    if (!layer) return;
    eng::Ref<PauseUI> self(this);
    layer->AddButton({stopButtonMsg, [self] {
                          if (self) self->ShowConfirmDialog();
                      }});
    layer->AddButton({resumeButtonMsg, [] {
                          if (GameState::instance) GameState::instance->isPaused = false;
                      }});
}

void PauseUI::ShowConfirmDialog() {
    auto layer = push();
    if (!layer) return;
    eng::Ref<PauseUI> self(this);
    // The layer holds its buttons and they hold these callbacks, so capturing the shared_ptr would
    // make a cycle that keeps the layer alive.
    std::weak_ptr<MessageLayer> weak = layer;
    layer->AddButton({stopConfirmCancel, [self, weak] {
                          if (self) self->remove(weak.lock());
                      }});
    layer->AddButton({stopConfirmOk, [self, weak] {
                          if (!self) return;
                          self->remove(weak.lock());
                          // The pause stays on until start_cuisine resets the game state.
                          if (GameSceneManager* m = GameSceneManager::instance.get())
                              GameSceneUtils::LoadScene(*m, GameScene::StartCuisine, self.get());
                      }});
    layer->SetMessage(BubbleMessageData(stopConfirmMsg, false, false));
}

void PauseUI::onDisable() {
    if (BubbleMessages* bubbles = BubbleMessages::instance.get())
        for (auto& layer : layers) bubbles->RemoveLayer(layer);
    // Cleared even when the service is already gone, so the next onEnable() starts with its own
    // layer alone.
    layers.clear();
}

void PauseHands::start() {
    if (!pauseHandsTemplate) {
        eng::logError(describeSelf() +
                      ": field \"pauseHandsTemplate\" must name the pause hands template");
        return;
    }
    eng::Camera* cam = eng::Camera::main();
    eng::GameObject* hands =
        eng::engine().instantiate(*pauseHandsTemplate, cam ? &cam->gameObject() : nullptr);
    // Relative to the camera when there is one, so the hands follow it; this replaces the
    // placement the template had.
    hands->transform().setLocalPosition({0, 0, 1});
    hands->transform().setLocalRotation(eng::Quat{});
    instance = hands;
}

void PauseHandsAnimation::start() {
    animator_ = gameObject().getComponent<eng::Animator>();
    if (!animator_) eng::logWarning(describeSelf() + ": needs an Animator on its object");
}

void PauseHandsAnimation::update() {
    if (eng::Animator* a = animator_.get()) a->setBool("isPaused", isPaused());
}

}  // namespace kc
