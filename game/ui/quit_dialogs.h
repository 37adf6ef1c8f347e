// The title's quit question (desktop only) and the end of the game's restart question. Each
// dialog pushes its own message layer while its object is active, and takes it away again,
// so the message that showed before comes back.
#pragma once

#include <memory>

#include "audio/sound_definition.h"
#include "engine/core/component.h"
#include "game/ui/bubble_message.h"
#include "game/ui/message_layer.h"
#include "game/ui/sprite_button.h"

namespace kc {

/// The title's quit button (a sprite button): plays its sound, and opens `quitDialog` where
/// the platform lets the game quit itself. On phones the click only plays the sound.
class QuitTheGameFromMainMenu : public eng::Component {
    KC_COMPONENT(QuitTheGameFromMainMenu)
public:
    eng::Ref<eng::GameObject> quitDialog;
    eng::AssetRef<audio::SoundDefinition> sound;
    static void describe(eng::Fields<QuitTheGameFromMainMenu>& f) {
        KC_FIELDS(f, quitDialog, sound);
    }
    bool canQuit() const;
    void OnClick();
    void onEnable() override;
    void onDisable() override;

private:
    SpriteButtonHook hook_;
};

/// Two-button question pushed on a layer of its own while enabled: cancel closes the
/// dialog's object, ok does `confirm()`.
class QuestionDialog : public eng::Component {
public:
    std::shared_ptr<MessageLayer> layer;
    void onEnable() override;
    void onDisable() override;

protected:
    virtual const BubbleMessage& question() const = 0;
    virtual const BubbleMessage& cancelMsg() const = 0;
    virtual const BubbleMessage& okMsg() const = 0;
    virtual void confirm() = 0;
};

class QuitTheGameDialog : public QuestionDialog {
    KC_COMPONENT(QuitTheGameDialog)
public:
    BubbleMessage quitMsg;
    BubbleMessage buttonOkMsg;
    BubbleMessage buttonCancelMsg;
    static void describe(eng::Fields<QuitTheGameDialog>& f) {
        KC_FIELDS(f, quitMsg, buttonOkMsg, buttonCancelMsg);
    }

protected:
    const BubbleMessage& question() const override { return quitMsg; }
    const BubbleMessage& cancelMsg() const override { return buttonCancelMsg; }
    const BubbleMessage& okMsg() const override { return buttonOkMsg; }
    /// Quits the application.
    void confirm() override;
};

class UI_EndWinRestartDialog : public QuestionDialog {
    KC_COMPONENT(UI_EndWinRestartDialog)
public:
    BubbleMessage restartMsg;
    BubbleMessage restartButtonOkMsg;
    BubbleMessage restartButtonCancelMsg;
    static void describe(eng::Fields<UI_EndWinRestartDialog>& f) {
        KC_FIELDS(f, restartMsg, restartButtonOkMsg, restartButtonCancelMsg);
    }

protected:
    const BubbleMessage& question() const override { return restartMsg; }
    const BubbleMessage& cancelMsg() const override { return restartButtonCancelMsg; }
    const BubbleMessage& okMsg() const override { return restartButtonOkMsg; }
    /// Back to the kitchen's start: `start_cuisine`.
    void confirm() override;
};

}  // namespace kc
