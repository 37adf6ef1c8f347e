// The input model that backends fill each frame and the game reads.
// Screen positions are in pixels with the origin at the bottom-left corner.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;  // pixels, origin bottom-left
};

/// An opaque cursor picture registered with the backend (0: the system arrow).
struct CursorPicture {
    int id = 0;
    Vec2 hotSpot;  // pixels from the picture's top-left corner
    bool operator==(const CursorPicture&) const = default;
};

class Input {
public:
    // --- read by the game ---
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return int(touches_.size()); }
    bool mousePresent() const { return mousePresent_; }
    Vec2 mousePosition() const { return mousePosition_; }
    /// Button 0 is the primary (left) button.
    bool mouseButton(int b) const { return b >= 0 && b < 3 && mouseHeld_[b]; }
    bool mouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown_[b]; }
    bool mouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp_[b]; }
    /// Keys by lower-case name: "a", "space", "escape", "f11", "left", "return", ...
    bool key(std::string_view name) const { return held_.count(std::string(name)) > 0; }
    bool keyDown(std::string_view name) const { return pressed_.count(std::string(name)) > 0; }
    bool anyKeyDown() const {
        return !pressed_.empty() || mouseDown_[0] || mouseDown_[1] || mouseDown_[2];
    }
    bool anyKey() const {
        return !held_.empty() || mouseHeld_[0] || mouseHeld_[1] || mouseHeld_[2];
    }

    /// When true (the default) a backend also reports the first touch as the mouse.
    bool simulateMouseWithTouches = true;
    void setCursor(CursorPicture c) { cursor_ = c; }
    CursorPicture cursor() const { return cursor_; }
    void setCursorVisible(bool v) { cursorVisible_ = v; }
    bool cursorVisible() const { return cursorVisible_; }

    // --- written by backends ---
    /// Starts a frame: ended touches are dropped, pressed-this-frame flags cleared.
    void beginFrame();
    /// A touch began, moved or ended this frame.
    void touchEvent(int fingerId, TouchPhase phase, Vec2 position);
    void setMousePresent(bool p) { mousePresent_ = p; }
    void mouseMove(Vec2 position) { mousePosition_ = position; }
    void mouseButtonEvent(int button, bool down);
    void keyEvent(std::string_view name, bool down);
    /// Forgets every held key, button and touch (focus lost).
    void releaseEverything();

private:
    std::vector<Touch> touches_;
    bool mousePresent_ = false;
    Vec2 mousePosition_;
    bool mouseHeld_[3] = {false, false, false};
    bool mouseDown_[3] = {false, false, false};
    bool mouseUp_[3] = {false, false, false};
    std::unordered_set<std::string> held_, pressed_;
    CursorPicture cursor_;
    bool cursorVisible_ = true;
};

}  // namespace eng
