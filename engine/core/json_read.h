// Reading data files as JSON: every way a file can be broken (not there, unreadable, not
// JSON, a number beyond a double, nested without end) becomes one DataError naming the
// file, where in it and what was expected, so no loader lets a library exception through.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/core/type_info.h"

namespace eng {

/// Deeper nesting than this is refused before parsing: nothing the game writes comes
/// close, and everything that walks JSON recursively stays far from the stack's end.
inline constexpr int kMaxJsonNesting = 256;

/// Parses JSON text (comments allowed). DataError(file, "line L, column C", expected) on
/// failure.
Json parseJson(const std::string& text, const std::string& file);

/// Reads a whole file as bytes; DataError naming `nameForErrors` when it cannot (missing,
/// a folder, no permission). `expected` says what the file should have been.
std::string readFileBytes(const std::filesystem::path& full, const std::string& nameForErrors,
                          const std::string& expected = "a readable file");

/// readFileBytes, then parseJson.
Json readJsonFile(const std::filesystem::path& full, const std::string& nameForErrors,
                  const std::string& expected = "a readable file");

/// The value of `j` as an integer of type I, or false when `j` is not an integer or does
/// not fit I (4294967297 is no int: converting it would wrap to 1).
template <class I>
bool integerIn(const Json& j, I& out) {
    static_assert(std::is_integral_v<I> && !std::is_same_v<I, bool>);
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > std::uint64_t(std::numeric_limits<I>::max())) return false;
        out = I(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<I>) {
            if (v < 0 || std::uint64_t(v) > std::uint64_t(std::numeric_limits<I>::max()))
                return false;
        } else {
            if (v < std::int64_t(std::numeric_limits<I>::min()) ||
                v > std::int64_t(std::numeric_limits<I>::max()))
                return false;
        }
        out = I(v);
        return true;
    }
    return false;
}

}  // namespace eng
