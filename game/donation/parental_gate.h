// The grown-up check before a purchase starts or a web address opens. A child of 3-6 cannot
// read, so the gate asks in writing for the digits of a number spelled out in words ("seven
// - two - nine - four") on a keypad; the spoken line only says that a grown-up is needed.
// One wrong digit draws a new number; after `attemptsPerOpening` wrong numbers the gate
// closes itself, so a child tapping at random has about 3 chances in 10,000 per opening.
// Passing it closes the dialog and runs what was asked, unchanged.
//
// The dialog is templates/donation/parental_gate.json: a veil that takes every touch, the
// written request and the keypad (buttons 0-9), under the bubbles, which say the request
// and offer the way back.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/render/ui_events.h"
#include "engine/render/ui_graphics.h"
#include "game/ui/bubble_message.h"

namespace kc {

class MessageLayer;

class ParentalGate : public eng::Component {
    KC_COMPONENT(ParentalGate)
public:
    eng::Ref<eng::GameObject> dialog;             // shown while asking
    eng::Ref<eng::GameObject> hideWhileAsking;    // the scene's own hints, back afterwards
    eng::Ref<eng::ui::Text> request;              // the number in words
    eng::Ref<eng::ui::Text> typed;                // a mark for each digit typed
    std::vector<eng::Ref<eng::ui::Button>> keys;  // index = digit
    BubbleMessage message;                        // spoken: a grown-up is needed
    BubbleMessage backButtonMsg;                  // the way back, without passing
    int digitCount = 4;
    int attemptsPerOpening = 3;

    std::string expected;  // the digits asked for
    std::string entered;
    int failedAttempts = 0;
    bool asking = false;

    static void describe(eng::Fields<ParentalGate>& f) {
        KC_FIELDS(f, dialog, hideWhileAsking, request, typed, keys, message, backButtonMsg,
                  digitCount, attemptsPerOpening);
        KC_STATE(f, expected, entered, failedAttempts, asking);
        f.check(
            "keys", [](const ParentalGate& g) { return g.keys.size() == 10; },
            "ten buttons, the digits 0 to 9 in order");
        f.check(
            "digitCount", [](const ParentalGate& g) { return g.digitCount >= 3; },
            "3 digits or more (fewer can be passed by chance)");
        f.check(
            "attemptsPerOpening", [](const ParentalGate& g) { return g.attemptsPerOpening >= 1; },
            "1 or more");
    }

    /// Opens the dialog; `passed` runs once, when the digits are typed right. Asking again
    /// while open replaces what runs.
    void Ask(std::function<void()> passed);
    /// Closes without passing.
    void Close();
    void TypeDigit(int digit);

    /// "seven - two - nine".
    static std::string InWords(const std::string& digits);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void newNumber();
    void showTyped();
    std::function<void()> passed_;
    std::shared_ptr<MessageLayer> layer_;
    std::vector<int> listenerIds_;
    // Drawn from the game's random numbers when the gate wakes, so what the scene does
    // later with those does not change the numbers asked for (scripts rely on it).
    eng::Random random_;
};

}  // namespace kc
