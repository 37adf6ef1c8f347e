// Turns the shown layer's content into bubble objects: one message bubble below
// `messageContainer` and a column of button bubbles growing upward from `buttonContainer`.
// BubbleMessages drives it; nothing else needs to.
//
// Each template carries a Bubble and an Animator (bool "isPresent", state "hidden"); its
// text and audio source are the first ui::Text and AudioSource on it or among its children,
// and a button template also has a ui::Button there. Bubbles are never removed at once:
// clearing sets Bubble::destroy and the bubble goes when its leaving animation has ended.
//
// Positions are in the containers' local units (canvas units on a canvas).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/ui/bubble_message.h"

namespace kc {

class BubbleManager : public eng::Component {
    KC_COMPONENT(BubbleManager)
public:
    // Settings placed in the scene.
    eng::Ref<eng::GameObject> messageTemplate;
    eng::Ref<eng::GameObject> buttonTemplate;
    eng::Ref<eng::GameObject> buttonContainer;
    eng::Ref<eng::GameObject> messageContainer;
    /// Gap between stacked button bubbles, in the container's units.
    float verticalPadding = 5;

    // What is on screen (bubbles that are leaving are no longer listed).
    /// Button bubbles in order, the first at the container's origin.
    std::vector<eng::Ref<eng::GameObject>> buttons;
    /// The message bubble, or none.
    eng::Ref<eng::GameObject> message;

    static void describe(eng::Fields<BubbleManager>& f) {
        KC_FIELDS(f, messageTemplate, buttonTemplate, buttonContainer, messageContainer,
                  verticalPadding);
    }

    /// Shows `msg`: in the bubble on screen when `msg.reuseExisting` (new words, new line
    /// played), else in a new bubble one bubble height below the container, the old one
    /// leaving. A message without text only clears.
    void ShowMessage(const BubbleMessageData& msg);
    /// Lets the message bubble leave and forgets it.
    void ClearMessage();
    /// A new button bubble above those on screen; it appears after `delay` seconds
    /// (unscaled). A click runs `data.action`, unless the bubble is already leaving.
    void AddButton(const BubbleButtonData& data, float delay);
    /// Lets every button bubble leave and forgets them.
    void ClearButtons();
};

}  // namespace kc
