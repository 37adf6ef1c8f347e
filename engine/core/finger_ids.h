// The game's finger ids for a backend's touch ids: each new touch gets the smallest id not
// in use, so the first finger is 0 whatever number the window system or the browser gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class FingerIds {
public:
    /// The id of backend touch `key`; a new one when `create`, else -1 for an unknown touch.
    int idFor(int64_t key, bool create);
    void forget(int id);
    void clear() { fingers_.clear(); }
    std::size_t size() const { return fingers_.size(); }

private:
    struct Finger {
        int64_t key;
        int id;
    };
    std::vector<Finger> fingers_;
};

}  // namespace eng
