/*
 * Turns backend events into the state the game polls: what is held now, plus press and release
 * flags that last one frame. beginFrame clears those flags, so it has to run before the frame's
 * events are fed in, or they would be wiped unread. Touches may also drive mouseButtonEvent, so
 * real and simulated buttons share one edge rule.
 */
#include "engine/core/input.h"

#include <algorithm>

namespace eng {

void Input::beginFrame() {
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;
    for (int i = 0; i < 3; ++i) mouseDown_[i] = mouseUp_[i] = false;
    pressed_.clear();
}

void Input::touchEvent(int fingerId, TouchPhase phase, Vec2 position) {
    // Where the platform turns touches into mouse input, the first touch drives the mouse.
    if (simulateMouseWithTouches && (touches_.empty() || touches_.front().fingerId == fingerId)) {
        mousePosition_ = position;
        mouseButtonEvent(0, phase == TouchPhase::Began || phase == TouchPhase::Moved ||
                                phase == TouchPhase::Stationary);
    }
    // The mouse step above has to come first: it takes an empty list to mean that this touch is
    // the first.
    for (auto& t : touches_) {
        if (t.fingerId != fingerId) continue;
        // A touch that began this frame keeps reporting Began until the next frame.
        if (!(t.phase == TouchPhase::Began && phase == TouchPhase::Moved)) t.phase = phase;
        t.position = position;
        return;
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) return;
    touches_.push_back({fingerId, TouchPhase::Began, position});
}

void Input::mouseButtonEvent(int button, bool down) {
    if (button < 0 || button >= 3) return;
    // Flags are set only on a change, so a repeated down is ignored; a press and release within
    // one frame leave both set.
    if (down && !mouseHeld_[button]) mouseDown_[button] = true;
    if (!down && mouseHeld_[button]) mouseUp_[button] = true;
    mouseHeld_[button] = down;
}

void Input::keyEvent(std::string_view name, bool down) {
    std::string k(name);
    if (down) {
        if (!held_.count(k)) pressed_.insert(k);
        held_.insert(k);
    } else {
        // pressed_ is left alone, so a tap shorter than a frame still shows in keyDown.
        held_.erase(k);
    }
}

void Input::releaseEverything() {
    held_.clear();
    for (int i = 0; i < 3; ++i) {
        if (mouseHeld_[i]) mouseUp_[i] = true;
        mouseHeld_[i] = false;
    }
    // Marked, not erased: the game can read the cancellation until the next beginFrame drops the
    // touch.
    for (auto& t : touches_) t.phase = TouchPhase::Canceled;
}

}  // namespace eng
