// Dots that come and go behind a text ("Wait", "Wait.", "Wait..", "Wait..."), on unscaled
// time so that they keep moving while the game is paused. Put it on an object with a
// ui::Text; the text it finds on its first frame is the one it adds dots to.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/render/ui_graphics.h"

namespace kc {

class AnimatedEllipsis : public eng::Component {
    KC_COMPONENT(AnimatedEllipsis)
public:
    /// Seconds for the three dots to appear one after the other; each count of dots
    /// (none, one, two, three) shows for a third of it.
    float interval = 1;
    static constexpr int dotCount = 3;

    static void describe(eng::Fields<AnimatedEllipsis>& f) { KC_FIELDS(f, interval); }

    /// The text without dots, kept on the first frame.
    const std::string& baseText() const { return baseText_; }
    int currentCount() const { return currentCount_; }

    void start() override;
    void update() override;

private:
    void show();

    eng::Ref<eng::ui::Text> text_;
    std::string baseText_;
    std::string sb_;  // reused, so that no frame allocates
    double time_ = 0;
    int currentCount_ = 0;
    bool warned_ = false;
};

}  // namespace kc
