/*
 * Derives a dot count from the accumulated time and rewrites the text only when that count
 * changes, always from the words kept at start, so dots never pile up.
 */
#include "game/ui/animated_ellipsis.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace kc {

void AnimatedEllipsis::start() {
    text_ = gameObject().getComponent<eng::ui::Text>();
    if (!text_) {
        eng::logWarning(describeSelf() + ": no ui::Text on this object");
        return;
    }
    baseText_ = text_->text;
    sb_.reserve(baseText_.size() + dotCount);
    show();
}

void AnimatedEllipsis::update() {
    if (!text_) return;
    time_ += eng::engine().time.unscaledDeltaTime;
    int count = 0;
    if (interval > 0 && std::isfinite(interval)) {
        // Counts 0 to 3 and wraps: with interval 1, time 0.7 gives floor(2.1) = 2 dots, and 1.4
        // gives 4, which wraps to none.
        count = int(std::fmod(std::floor(time_ / interval * dotCount), dotCount + 1));
    } else if (!warned_) {
        warned_ = true;
        eng::logWarning(describeSelf() + ": interval must be a positive number of seconds");
    }
    if (count == currentCount_) return;
    currentCount_ = count;
    show();
}

void AnimatedEllipsis::show() {
    eng::ui::Text* text = text_.get();
    if (!text) return;
    sb_.assign(baseText_);
    sb_.append(size_t(currentCount_), '.');
    text->text = sb_;
}

}  // namespace kc
