// The pause: a button on the scene's interface flips GameState::isPaused (which stops scaled
// time); while paused, the pause object shows the dialog in bubbles (resume, or stop after a
// confirmation) and the pause hands come in over the scene. The dialog pushes message layers
// of its own, so the hint below comes back when it closes.
//
// templates/pause_button.json puts it all in a scene with one line. Its blocker, active with
// the dialog, is an interface target over the whole picture: while paused, pointers reach
// only the dialog's bubbles (a canvas above it) and the pause button (drawn after it).
#pragma once

#include <memory>
#include <vector>

#include "audio/sound_definition.h"
#include "engine/core/component.h"
#include "game/flow/scene_navigation.h"
#include "game/ui/bubble_message.h"
#include "game/ui/message_layer.h"

namespace eng {
class Animator;
}

namespace kc {

/// On a click of the interface button on its object: releases every pointer (no grab goes
/// on under the dialog, and a finger held through it stays inert until lifted), then flips
/// the pause. Its `sound` (none by default) answers the press.
class PressPauseScript : public eng::Component {
    KC_COMPONENT(PressPauseScript)
public:
    eng::AssetRef<audio::SoundDefinition> sound;
    static void describe(eng::Fields<PressPauseScript>& f) { KC_FIELDS(f, sound); }
    void onEnable() override;
    void onDisable() override;
    void OnClick();

private:
    UIButtonListener listener_;
};

/// Keeps `target` active exactly while the game is paused.
class SetObjectActiveIfPaused : public eng::Component {
    KC_COMPONENT(SetObjectActiveIfPaused)
public:
    eng::Ref<eng::GameObject> target;
    static void describe(eng::Fields<SetObjectActiveIfPaused>& f) { KC_FIELDS(f, target); }
    void update() override;
};

/// The pause dialog: shown while enabled, its layers removed when disabled.
class PauseUI : public eng::Component {
    KC_COMPONENT(PauseUI)
public:
    std::vector<std::shared_ptr<MessageLayer>> layers;  // pushed and not yet removed
    BubbleMessage resumeButtonMsg;
    BubbleMessage stopButtonMsg;
    BubbleMessage stopConfirmMsg;
    BubbleMessage stopConfirmOk;
    BubbleMessage stopConfirmCancel;

    static void describe(eng::Fields<PauseUI>& f) {
        KC_FIELDS(f, resumeButtonMsg, stopButtonMsg, stopConfirmMsg, stopConfirmOk,
                  stopConfirmCancel);
    }

    /// A layer with the stop button (bottom) and the resume button above it.
    void ShowPauseDialog();
    /// A layer over it: cancel (back to the pause buttons), confirm (to `start_cuisine`) and
    /// the question.
    void ShowConfirmDialog();

    void onEnable() override { ShowPauseDialog(); }
    void onDisable() override;

private:
    std::shared_ptr<MessageLayer> push();
    void remove(const std::shared_ptr<MessageLayer>& layer);
};

/// Makes the pause hands, one unit in front of the main camera, on its first frame.
class PauseHands : public eng::Component {
    KC_COMPONENT(PauseHands)
public:
    eng::Ref<eng::GameObject> pauseHandsTemplate;
    eng::Ref<eng::GameObject> instance;
    static void describe(eng::Fields<PauseHands>& f) {
        KC_FIELDS(f, pauseHandsTemplate);
        KC_STATE(f, instance);
    }
    void start() override;
};

/// On the hands: sets its animator's bool "isPaused" to the pause each frame.
class PauseHandsAnimation : public eng::Component {
    KC_COMPONENT(PauseHandsAnimation)
public:
    void start() override;
    void update() override;

private:
    eng::Ref<eng::Animator> animator_;
};

}  // namespace kc
