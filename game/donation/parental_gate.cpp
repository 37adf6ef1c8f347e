/*
 * Runs the digit check around one flag, `asking`: Ask stores the callback, draws a number and
 * opens the dialog; TypeDigit compares each key press with that number; Close takes the dialog and
 * the bubble layer down. Success, too many misses, the bubble's back button and disabling all end
 * in Close, and only success takes the callback out first, so only then does it run.
 */
#include "game/donation/parental_gate.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ui/bubble_messages.h"
#include "game/ui/localized_text.h"
#include "input/touch_input_manager.h"

namespace kc {

namespace {
// The words where no text table can be read; the tables say them in the player's language.
const char* const kDigitWords[10] = {"zero", "one", "two",   "three", "four",
                                     "five", "six", "seven", "eight", "nine"};
}  // namespace

std::string ParentalGate::InWords(const std::string& digits) {
    std::string out;
    for (char c : digits) {
        // Characters other than digits are skipped without leaving a separator: "4x0" gives "four
        // - zero" with the fallback words.
        if (c < '0' || c > '9') continue;
        if (!out.empty()) out += " - ";
        const int d = c - '0';
        out += localizedText("digit_" + std::to_string(d)).value_or(kDigitWords[d]);
    }
    return out;
}

void ParentalGate::awake() {
    random_.setSeed(eng::engine().random.next());
    if (eng::GameObject* d = dialog.get()) d->setActive(false);
}

void ParentalGate::onEnable() {
    eng::Ref<ParentalGate> self(this);
    // One slot per key, 0 where the reference is empty, so that onDisable can match ids to buttons
    // by index.
    listenerIds_.assign(keys.size(), 0);
    for (size_t i = 0; i < keys.size(); ++i)
        if (eng::ui::Button* b = keys[i].get())
            listenerIds_[i] = b->addListener([self, i] {
                if (self) self->TypeDigit(int(i));
            });
}

void ParentalGate::onDisable() {
    for (size_t i = 0; i < keys.size() && i < listenerIds_.size(); ++i)
        if (eng::ui::Button* b = keys[i].get()) b->removeListener(listenerIds_[i]);
    listenerIds_.clear();
    Close();
}

void ParentalGate::Ask(std::function<void()> passed) {
    passed_ = std::move(passed);
    failedAttempts = 0;
    newNumber();
    // When already open, the new callback, a zero miss count and a fresh number are enough; going
    // on would add a second bubble layer and lose the handle to the first.
    if (asking) return;
    asking = true;
    // A finger that opened the gate must not type a digit when it is lifted.
    if (TouchInputManager* input = TouchInputManager::instance.get())
        input->ReleaseAllUntilLifted();
    if (eng::GameObject* d = dialog.get()) d->setActive(true);
    if (eng::GameObject* h = hideWhileAsking.get()) h->setActive(false);
    if (BubbleMessages* bubbles = BubbleMessages::instance.get()) {
        layer_ = bubbles->AddLayer();
        eng::Ref<ParentalGate> self(this);
        layer_->AddButton({backButtonMsg, [self] {
                               if (self) self->Close();
                           }});
        layer_->SetMessage(BubbleMessageData(message, false, false));
    }
    eng::engine().trace("gate.asked", {{"digits", int(expected.size())}});
}

void ParentalGate::Close() {
    if (!asking) return;
    asking = false;
    passed_ = nullptr;
    entered.clear();
    if (eng::GameObject* d = dialog.get()) d->setActive(false);
    if (eng::GameObject* h = hideWhileAsking.get()) h->setActive(true);
    if (layer_) {
        if (BubbleMessages* bubbles = BubbleMessages::instance.get()) bubbles->RemoveLayer(layer_);
        layer_.reset();
    }
}

void ParentalGate::TypeDigit(int digit) {
    if (!asking || digit < 0 || digit > 9) return;
    entered += char('0' + digit);
    // Compares only the typed prefix, so a miss shows at the first wrong digit: with 7294
    // expected, "72" matches and "73" fails. With attemptsPerOpening at 3, two misses draw new
    // numbers and the third closes the gate.
    if (expected.compare(0, entered.size(), entered) != 0) {
        eng::engine().trace("gate.wrong");
        if (++failedAttempts >= attemptsPerOpening) {
            Close();
            return;
        }
        newNumber();
        return;
    }
    showTyped();
    if (entered.size() < expected.size()) return;
    eng::engine().trace("gate.passed");
    // Taken out before Close, which clears passed_. By the time it runs the dialog is down and
    // `asking` is false, so the callback may itself call Ask again.
    std::function<void()> passed = std::move(passed_);
    Close();
    if (passed) passed();
}

void ParentalGate::newNumber() {
    expected.clear();
    for (int i = 0; i < digitCount; ++i) expected += char('0' + random_.range(0, 10));
    entered.clear();
    if (eng::ui::Text* t = request.get()) t->text = InWords(expected);
    showTyped();
}

void ParentalGate::showTyped() {
    // The digits typed so far, a line for each still to come: "6 2 _ _".
    if (eng::ui::Text* t = typed.get()) {
        std::string marks;
        for (size_t i = 0; i < expected.size(); ++i) {
            if (i) marks += ' ';
            marks += i < entered.size() ? entered[i] : '_';
        }
        t->text = marks;
    }
}

}  // namespace kc
