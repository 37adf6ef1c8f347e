/*
 * Edits one layer's message and buttons and raises a change flag for each, which stays up until
 * ResetChangeFlag lowers both.
 */
#include "game/ui/message_layer.h"

namespace kc {

void MessageLayer::SetMessage(const BubbleMessageData& msg) {
    if (hasMessage_ && message_ == msg) return;
    message_ = msg;
    hasMessage_ = true;
    hasMessageChanged_ = true;
}

void MessageLayer::ClearMessage(BubbleClearMode mode) {
    if (!hasMessage_) return;
    if (mode != BubbleClearMode::ClearAll && message_.persistent) return;
    // message_ keeps its old value, but SetMessage tests hasMessage_ first, so the same message
    // set after a clear counts as new.
    hasMessage_ = false;
    hasMessageChanged_ = true;
}

void MessageLayer::AddButton(BubbleButtonData button) {
    buttons_.push_back(std::move(button));
    hasButtonsChanged_ = true;
}

void MessageLayer::ClearButtons() {
    buttons_.clear();
    hasButtonsChanged_ = true;
}

void MessageLayer::ClearAll(BubbleClearMode mode) {
    ClearButtons();
    ClearMessage(mode);
}

void MessageLayer::ResetChangeFlag() {
    hasMessageChanged_ = false;
    hasButtonsChanged_ = false;
}

}  // namespace kc
