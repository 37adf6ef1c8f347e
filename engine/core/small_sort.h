// A stable sort for the handful of cameras or canvases sorted every frame: std::stable_sort
// takes a buffer from the heap each time, insertion in place takes none.
#pragma once

#include <algorithm>

namespace eng {

template <class It, class Less>
void stableSortSmall(It begin, It end, Less less) {
    for (It i = begin; i != end; ++i) std::rotate(std::upper_bound(begin, i, *i, less), i, i + 1);
}

}  // namespace eng
