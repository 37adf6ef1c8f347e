// Text layout: UTF-8 decoding and placing glyphs in lines, with wrapping and alignment.
// Works on any font's metrics through TextMetrics, so tests can use a font of fixed widths.
// Units: "layout units" are whatever the box is given in (canvas units for interface text);
// metrics are per unit of font size (the em), so a glyph's advance is advance(cp) x size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

/// Decodes UTF-8; each malformed byte sequence (stray continuation, overlong form,
/// surrogate, value above U+10FFFF, cut-off sequence) becomes one U+FFFD.
std::u32string decodeUtf8(std::string_view text);

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    /// Above the baseline, per unit of font size (positive).
    virtual float ascent() const = 0;
    /// Below the baseline, per unit of font size (negative).
    virtual float descent() const = 0;
    virtual float lineGap() const = 0;
    virtual float advance(char32_t cp) const = 0;
    virtual float kerning(char32_t left, char32_t right) const = 0;
};

enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextLayoutSettings {
    float fontSize = 32;
    Rect box{0, 0, 400, 100};  ///< lower-left corner and size, y up
    TextAnchor anchor = TextAnchor::UpperLeft;
    bool wrap = true;       ///< break lines that would pass the box's right edge
    float lineSpacing = 1;  ///< multiple of the font's line height
};

struct PlacedGlyph {
    char32_t codepoint = 0;
    Vec2 pen;  ///< baseline origin of the glyph, in layout units
    int line = 0;
};

struct TextLine {
    size_t first = 0, count = 0;  ///< into glyphs
    float width = 0;              ///< without trailing spaces
    float baseline = 0;           ///< y of the baseline
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  ///< printable glyphs only (no spaces or line breaks)
    std::vector<TextLine> lines;
    float lineHeight = 0;  ///< distance between baselines, layout units
    Rect bounds;           ///< the lines' extent: widest line x all lines
};

TextLayout layoutText(std::u32string_view text, const TextMetrics& metrics,
                      const TextLayoutSettings& settings);

}  // namespace eng
