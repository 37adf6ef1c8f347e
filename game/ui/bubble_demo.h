// The bubble demo scene's script: on its first frame it puts a message in the base layer
// with one button per choice; a click on a choice clears the buttons and answers with the
// choice's reply in the same layer.
//
//   { "type": "BubbleDemo", "message": { "message": { "voice": "ready_to_cook" } },
//     "choices": [ { "label": "Yes!", "reply": { "voice": "lets_cook" } } ] }
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/ui/bubble_message.h"

namespace kc {

struct BubbleDemoChoice {
    BubbleMessage label;
    BubbleMessage reply;
    static void describe(eng::Fields<BubbleDemoChoice>& f) { KC_FIELDS(f, label, reply); }
};

class BubbleDemo : public eng::Component {
    KC_COMPONENT(BubbleDemo)
public:
    BubbleMessageData message;
    std::vector<BubbleDemoChoice> choices;
    /// The choice clicked last, -1 before any.
    int chosen = -1;

    static void describe(eng::Fields<BubbleDemo>& f) { KC_FIELDS(f, message, choices); }

    void start() override;
    void Choose(int index);
};

}  // namespace kc
