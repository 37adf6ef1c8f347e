/*
 * Asks a question in bubbles and acts on the answer. QuestionDialog's onEnable() builds the layer
 * from the texts its subclass returns, and onDisable() takes it away; the subclasses add just the
 * texts and confirm(). Enabling the dialog's object is therefore all it takes to ask, as the
 * title's quit button does.
 */
#include "game/ui/quit_dialogs.h"

#include "audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/flow/game_scene_manager.h"
#include "game/flow/persistent_data.h"
#include "game/ui/bubble_messages.h"

namespace kc {

bool QuitTheGameFromMainMenu::canQuit() const {
    return PlatformConfig::instance && PlatformConfig::instance->isQuittable();
}

void QuitTheGameFromMainMenu::OnClick() {
    audio::AudioSystem::Play(sound, gameObject(), 1, 1);
    // canQuit() is also false without a PlatformConfig, so the question then stays closed.
    if (canQuit() && quitDialog) quitDialog->setActive(true);
}

void QuitTheGameFromMainMenu::onEnable() {
    hook_.attach(*this, gameObject(), [self = eng::Ref<QuitTheGameFromMainMenu>(this)] {
        if (self) self->OnClick();
    });
}

void QuitTheGameFromMainMenu::onDisable() {
    hook_.detach();
}

void QuestionDialog::onEnable() {
    BubbleMessages* bubbles = BubbleMessages::instance.get();
    if (!bubbles) {
        eng::logError(describeSelf() + ": no BubbleMessages to ask the question");
        return;
    }
    layer = bubbles->AddLayer();
    layer->SetMessage(BubbleMessageData(question(), false, false));
    // Cancel only deactivates the object; the layer is removed by the onDisable() that follows.
    eng::Ref<eng::GameObject> own(&gameObject());
    layer->AddButton({cancelMsg(), [own] {
                          if (own) own->setActive(false);
                      }});
    eng::Ref<eng::Component> self(this);
    layer->AddButton({okMsg(), [self] {
                          // The cast back from Component holds because the Ref was made from this
                          // very dialog.
                          if (self) static_cast<QuestionDialog*>(self.get())->confirm();
                      }});
}

void QuestionDialog::onDisable() {
    // `layer` is null here if onEnable() found no service.
    if (BubbleMessages* bubbles = BubbleMessages::instance.get(); bubbles && layer)
        bubbles->RemoveLayer(layer);
    layer.reset();
}

void QuitTheGameDialog::confirm() {
    eng::engine().app.quit();
}

void UI_EndWinRestartDialog::confirm() {
    if (GameSceneManager* m = GameSceneManager::instance.get())
        GameSceneUtils::LoadScene(*m, GameScene::StartCuisine, this);
}

}  // namespace kc
