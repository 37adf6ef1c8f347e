/*
 * Looks touches up in a short unordered list, where an id released by forget becomes available to
 * the next new key.
 */
#include "engine/core/finger_ids.h"

#include <algorithm>

namespace eng {

int FingerIds::idFor(int64_t key, bool create) {
    for (const Finger& f : fingers_)
        if (f.key == key) return f.id;
    if (!create) return -1;
    // With ids 0 and 2 held, the search stops at 1.
    int id = 0;
    while (
        std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
        ++id;
    fingers_.push_back({key, id});
    return id;
}

// An unknown id changes nothing; the other fingers keep their ids.
void FingerIds::forget(int id) {
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                  [id](const Finger& f) { return f.id == id; }),
                   fingers_.end());
}

}  // namespace eng
