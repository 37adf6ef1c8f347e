// One layer of the bubble stack: at most one message and any number of buttons. Only the
// top layer of BubbleMessages is shown; a dialog pushes its own layer over the hints.
//
// Made by BubbleMessages::AddLayer and shared with whoever pushed it (std::shared_ptr): a
// layer taken out of the stack stays usable but is never shown again.
#pragma once

#include <memory>
#include <vector>

#include "game/ui/bubble_message.h"

namespace kc {

class BubbleMessages;

class MessageLayer {
public:
    /// Set by the operations below; the service clears them once per frame.
    bool hasMessageChanged() const { return hasMessageChanged_; }
    bool hasButtonsChanged() const { return hasButtonsChanged_; }
    /// The layer's message (meaningful while hasMessage()).
    const BubbleMessageData& message() const { return message_; }
    bool hasMessage() const { return hasMessage_; }
    /// First added first.
    const std::vector<BubbleButtonData>& buttons() const { return buttons_; }

    /// Shows `msg`. Setting a message equal to the one the layer has does nothing, so its
    /// voice line is not played again.
    void SetMessage(const BubbleMessageData& msg);
    /// The same with both flags false.
    void SetMessage(const BubbleMessage& msg) { SetMessage(BubbleMessageData(msg)); }
    /// Removes the message, unless it is persistent and `mode` is LeavePersistent.
    void ClearMessage(BubbleClearMode mode);
    void AddButton(BubbleButtonData button);
    /// Removes every button; counts as a change even when there were none.
    void ClearButtons();
    /// ClearButtons(), then ClearMessage(mode): buttons never survive either mode.
    void ClearAll(BubbleClearMode mode);
    void ResetChangeFlag();

private:
    friend class BubbleMessages;
    MessageLayer() = default;

    bool hasMessageChanged_ = false;
    bool hasButtonsChanged_ = false;
    BubbleMessageData message_;
    bool hasMessage_ = false;
    std::vector<BubbleButtonData> buttons_;
};

}  // namespace kc
