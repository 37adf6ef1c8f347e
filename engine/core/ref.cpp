/*
 * Gives each live object a numbered slot and reuses freed ones, last freed first. A reused slot
 * keeps the generation raised by remove(), which is what tells old references from new.
 */
#include "engine/core/ref.h"

namespace eng {

std::vector<ObjectTable::Slot>& ObjectTable::slots() {
    // Slot 0 is never used, so a zeroed Ref can never match a live object.
    static std::vector<Slot> s(1);
    return s;
}

std::vector<uint32_t>& ObjectTable::freeList() {
    static std::vector<uint32_t> f;
    return f;
}

uint32_t ObjectTable::add(Object* obj) {
    auto& s = slots();
    auto& f = freeList();
    if (!f.empty()) {
        uint32_t i = f.back();
        f.pop_back();
        s[i].ptr = obj;
        return i;
    }
    s.push_back({obj, 1});
    return uint32_t(s.size() - 1);
}

void ObjectTable::remove(uint32_t index) {
    auto& slot = slots()[index];
    slot.ptr = nullptr;
    // On wrap-around 0 is skipped, because a Ref with generation 0 means none.
    if (++slot.generation == 0) slot.generation = 1;
    freeList().push_back(index);
}

size_t ObjectTable::liveCount() {
    size_t n = 0;
    for (auto& s : slots())
        if (s.ptr) ++n;
    return n;
}

}  // namespace eng
