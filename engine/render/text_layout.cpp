/*
 * Decodes UTF-8 and places text as lines of glyphs in a box. layoutText first cuts the text into
 * ranges, one per line, then walks each range to set glyph positions from the line's own start,
 * and last shifts them to the anchor, which needs the line count and each line's width. The
 * cutting and placing passes must add up advances and kerning in the same way, or lines would be
 * broken at other widths than they are drawn with.
 */
#include "engine/render/text_layout.h"

#include <algorithm>

namespace eng {

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int extra;
        char32_t cp, minimum;
        // `minimum` is the smallest value that needs this many bytes. It exposes overlong forms:
        // C0 80 decodes to 0, below 0x80, and is refused.
        if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, minimum = 0x10000;
        } else {
            // A continuation byte with no lead, or a byte from F8 up: one replacement, and
            // decoding resumes at the next byte.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        // Stops on the first byte that is no continuation and leaves j there, so that byte is
        // decoded afresh: E2 82 41 gives U+FFFD and then "A".
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= n || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
        }
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            i = ok ? j : std::max(j, i + 1);
            continue;
        }
        out.push_back(cp);
        i = j;
    }
    return out;
}

namespace {

// Includes the no-break space, which leaves no ink; the wrapping code excludes it again as a place
// to break.
bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0xA0;
}

struct Word {
    size_t begin, end;  // [begin, end) in the text, spaces excluded
};

}  // namespace

// Empty text still gives one empty line, and a newline at the end adds an empty last line, so the
// block's height counts them.
TextLayout layoutText(std::u32string_view text, const TextMetrics& m,
                      const TextLayoutSettings& st) {
    TextLayout out;
    const float size = st.fontSize;
    // The descent is negative, so subtracting it adds height: 0.8, -0.2 and a gap of 0.1 at size
    // 20 give 22.
    out.lineHeight = (m.ascent() - m.descent() + m.lineGap()) * size * st.lineSpacing;
    const float maxWidth = st.box.w;

    // A `prev` of 0 means the start of a line, where there is nothing to kern against.
    auto adv = [&](char32_t cp, char32_t prev) {
        float a = m.advance(cp) * size;
        if (prev) a += m.kerning(prev, cp) * size;
        return a;
    };

    // Lines as [begin, end) ranges of the text, broken at newlines and, when wrapping, at the
    // last space that keeps the line inside the box; a word wider than the box is broken
    // between its characters.
    struct Range {
        size_t begin, end;
    };
    std::vector<Range> ranges;
    size_t lineStart = 0;
    size_t lastBreak = std::u32string_view::npos;  // index of a space we may break at
    float x = 0;
    char32_t prev = 0;
    // Runs one past the last character so that the end of the text closes the last line just as a
    // newline does.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            ranges.push_back({lineStart, i});
            lineStart = i + 1;
            lastBreak = std::u32string_view::npos;
            x = 0;
            prev = 0;
            continue;
        }
        char32_t c = text[i];
        if (c == U'\r') continue;
        float a = adv(c, prev);
        // Spaces do not start a new line; they may hang past the edge. Requiring i > lineStart
        // leaves at least one character on a line, even in a box narrower than that character.
        if (st.wrap && !isSpace(c) && x + a > maxWidth && i > lineStart) {
            if (lastBreak != std::u32string_view::npos) {
                // With characters 10 wide and a box of 50, "aaa bbb" overflows at its second b (50
                // + 10): the line ends before the space at index 3 and the next starts at index 4.
                ranges.push_back({lineStart, lastBreak});
                lineStart = lastBreak + 1;
                while (lineStart < i && isSpace(text[lineStart])) ++lineStart;
            } else {
                ranges.push_back({lineStart, i});
                lineStart = i;
            }
            lastBreak = std::u32string_view::npos;
            // Measure again what moved to the new line.
            x = 0;
            prev = 0;
            for (size_t k = lineStart; k < i; ++k) {
                x += adv(text[k], prev);
                prev = text[k];
            }
            // The left neighbour may have changed: if c now begins the line, its kerning no longer
            // applies.
            a = adv(c, prev);
        }
        // A no-break space keeps its neighbours together ("chou !" in French).
        if (isSpace(c) && c != 0xA0) lastBreak = i;
        x += a;
        prev = c;
    }

    // Place each line's glyphs and measure it.
    out.lines.reserve(ranges.size());
    for (size_t li = 0; li < ranges.size(); ++li) {
        TextLine line;
        // Counts glyphs, not characters, as spaces produce none.
        line.first = out.glyphs.size();
        float pen = 0, inkEnd = 0;
        char32_t p = 0;
        for (size_t i = ranges[li].begin; i < ranges[li].end; ++i) {
            char32_t c = text[i];
            if (c == U'\r') continue;
            pen += p ? m.kerning(p, c) * size : 0;
            if (!isSpace(c)) {
                out.glyphs.push_back({c, {pen, 0}, int(li)});
                // Moves only for visible characters, so trailing spaces do not push a centred or
                // right-aligned line aside.
                inkEnd = pen + m.advance(c) * size;
            }
            pen += m.advance(c) * size;
            p = c;
        }
        line.count = out.glyphs.size() - line.first;
        line.width = inkEnd;
        out.lines.push_back(line);
    }

    // Vertical placement: the block of lines is as tall as its line count; the first
    // baseline sits one ascent below its top.
    const float blockHeight = out.lineHeight * float(out.lines.size());
    // Relies on TextAnchor listing its rows top to bottom, three per row: MiddleRight is 5, so row
    // 1 and column 2.
    const int row = int(st.anchor) / 3, col = int(st.anchor) % 3;
    float top;
    if (row == 0) {
        top = st.box.y + st.box.h;
    } else if (row == 1) {
        // Equal margins above and below: a block of 40 in a box from 0 to 100 has its top at 70
        // and its bottom at 30.
        top = st.box.y + (st.box.h + blockHeight) * 0.5f;
    } else {
        top = st.box.y + blockHeight;
    }
    // Half the line gap also lies above the first line, and lineSpacing scales this offset too, so
    // wider spacing lowers the first baseline.
    const float firstBaseline = top - (m.ascent() + m.lineGap() * 0.5f) * size * st.lineSpacing;
    float widest = 0;
    for (size_t li = 0; li < out.lines.size(); ++li) {
        TextLine& line = out.lines[li];
        line.baseline = firstBaseline - out.lineHeight * float(li);
        float left = col == 0   ? st.box.x
                     : col == 1 ? st.box.x + (st.box.w - line.width) * 0.5f
                                : st.box.x + st.box.w - line.width;
        for (size_t g = line.first; g < line.first + line.count; ++g) {
            out.glyphs[g].pen.x += left;
            out.glyphs[g].pen.y = line.baseline;
        }
        widest = std::max(widest, line.width);
    }
    // The same alignment applied to the widest line, so the bounds enclose the narrower ones; y is
    // the lower edge.
    float left = col == 0   ? st.box.x
                 : col == 1 ? st.box.x + (st.box.w - widest) * 0.5f
                            : st.box.x + st.box.w - widest;
    out.bounds = {left, top - blockHeight, widest, blockHeight};
    return out;
}

}  // namespace eng
