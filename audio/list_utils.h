// Small list helpers for hot paths: appending without an iterator and removing by swap.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/error.h"

namespace kc::audio {

struct ListUtils {
    /// Appends every element of `other` to `list`, in order, by index.
    template <class T>
    static void AddRangeNonAlloc(std::vector<T>& list, const std::vector<T>& other) {
        const size_t n = other.size();  // `other` may be `list` itself
        for (size_t i = 0; i < n; ++i) list.push_back(other[i]);
    }

    /// Removes `item` by moving the last element into its slot; the order is not kept.
    /// Throws eng::Error when the item is not in the list.
    template <class T>
    static void RemoveBySwap(std::vector<T>& list, const T& item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end())
            throw eng::Error("ListUtils.RemoveBySwap: the item is not in the list");
        *it = std::move(list.back());
        list.pop_back();
    }
};

}  // namespace kc::audio
