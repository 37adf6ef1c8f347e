// UTF-8 decoding, line layout (wrapping, breaks, alignment) and the glyph atlas with the
// game's font.
#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "engine/render/text_layout.h"

using namespace eng;

namespace {

// Every character is 0.5 em wide; no kerning. Ascent 0.8, descent -0.2: line height 1 em.
struct FixedMetrics : TextMetrics {
    float ascent() const override { return 0.8f; }
    float descent() const override { return -0.2f; }
    float lineGap() const override { return 0; }
    float advance(char32_t) const override { return 0.5f; }
    float kerning(char32_t, char32_t) const override { return 0; }
};

std::vector<std::u32string> lineTexts(const TextLayout& l) {
    std::vector<std::u32string> out;
    for (const TextLine& line : l.lines) {
        std::u32string s;
        for (size_t i = line.first; i < line.first + line.count; ++i) s += l.glyphs[i].codepoint;
        out.push_back(s);
    }
    return out;
}

TextLayout lay(const std::string& text, float width, TextAnchor a = TextAnchor::UpperLeft,
               bool wrap = true) {
    static FixedMetrics m;
    TextLayoutSettings s;
    s.fontSize = 10;  // 5 units per character
    s.box = {0, 0, width, 100};
    s.anchor = a;
    s.wrap = wrap;
    return layoutText(decodeUtf8(text), m, s);
}

}  // namespace

TEST(Utf8, DecodesAndReplacesMalformedSequences) {
    struct Case {
        std::string in;
        std::u32string out;
    } cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},  // été
        {"\xE2\x80\xA6", U"\u2026"},              // ellipsis
        {"\xF0\x9F\x8D\xB3", U"\U0001F373"},      // four bytes
        {"a\x80z", U"a\uFFFDz"},                  // stray continuation
        {"\xC0\xAF", U"\uFFFD"},                  // overlong
        {"\xED\xA0\x80", U"\uFFFD"},              // surrogate
        {"\xE2\x80", U"\uFFFD"},                  // cut off at the end
        {"\xE2(x", U"\uFFFD(x"},                  // cut off by a new character
        {"\xFF", U"\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.in), c.out) << c.in;
}

TEST(TextLayout, WrapsAtSpacesBreaksLongWordsAndKeepsNewlines) {
    // 30 units wide: 6 characters a line.
    EXPECT_EQ(lineTexts(lay("peel the carrot", 30)),
              (std::vector<std::u32string>{U"peel", U"the", U"carrot"}));
    EXPECT_EQ(lineTexts(lay("abcdefghij", 30)), (std::vector<std::u32string>{U"abcdef", U"ghij"}));
    EXPECT_EQ(lineTexts(lay("ab\n\ncd", 30)), (std::vector<std::u32string>{U"ab", U"", U"cd"}));
    // A no-break space is no place to break: the "!" stays with its word.
    EXPECT_EQ(lineTexts(lay("x abcd\u00a0!", 30)), (std::vector<std::u32string>{U"x", U"abcd!"}));
    EXPECT_EQ(lineTexts(lay("peel the carrot", 30, TextAnchor::UpperLeft, false)),
              (std::vector<std::u32string>{U"peelthecarrot"}));
    // Nothing fits a box of zero width: still one character per line, never an endless loop.
    EXPECT_EQ(lay("abc", 0).lines.size(), 3u);
}

TEST(TextLayout, AlignsLinesInTheBox) {
    // Box 0..40 wide, 0..100 high; "ab" is 10 wide; line height 10.
    struct Case {
        TextAnchor anchor;
        float x, baseline;
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 92},  // top 100, ascent 8
        {TextAnchor::UpperRight, 30, 92},
        {TextAnchor::MiddleCenter, 15, 47},  // block 10 high centred: top 55
        {TextAnchor::LowerCenter, 15, 2},    // top 10
    };
    for (const Case& c : cases) {
        TextLayout l = lay("ab", 40, c.anchor);
        ASSERT_EQ(l.glyphs.size(), 2u);
        EXPECT_FLOAT_EQ(l.glyphs[0].pen.x, c.x) << int(c.anchor);
        EXPECT_FLOAT_EQ(l.glyphs[0].pen.y, c.baseline) << int(c.anchor);
    }
    // Trailing spaces do not push a right-aligned line left.
    EXPECT_FLOAT_EQ(lay("ab  ", 40, TextAnchor::UpperRight, false).glyphs[0].pen.x, 30);
}

TEST(TextLayout, LaysOutWithTheGameFont) {
    auto font = Font::load(RenderSystem::builtContentDir() + "/fonts/andika-game.ttf");
    TextLayoutSettings s;
    s.fontSize = 40;
    s.box = {0, 0, 300, 200};
    TextLayout l = layoutText(decodeUtf8("Épluche la carotte…"), *font, s);
    ASSERT_GE(l.lines.size(), 1u);
    EXPECT_GT(l.lines[0].width, 0);
    EXPECT_LE(l.bounds.w, 300);
    EXPECT_TRUE(font->hasGlyph(U'É'));
    EXPECT_TRUE(font->hasGlyph(U'…'));

    GlyphAtlas atlas(256);
    const GlyphImage& g = atlas.glyph(*font, U'A', 40);
    EXPECT_FALSE(g.empty);
    EXPECT_GT(g.y1, 20);  // a capital stands well above the baseline
    EXPECT_TRUE(atlas.glyph(*font, U' ', 40).empty);
    uint64_t v = atlas.version();
    atlas.glyph(*font, U'A', 40);
    EXPECT_EQ(atlas.version(), v);  // cached: nothing drawn again
}

TEST(GlyphAtlas, GrowsFromASmallPageKeepingEveryGlyphsPixels) {
    auto font = Font::load(RenderSystem::builtContentDir() + "/fonts/andika-game.ttf");
    GlyphAtlas atlas(1024, 64);
    EXPECT_EQ(atlas.page().width, 64);
    const GlyphImage first = atlas.glyph(*font, U'A', 40);
    // The top-left pixel of A's box, and its coverage before the page grows.
    auto texel = [&](const GlyphImage& g) {
        const int x = int(g.u0 * atlas.page().width + 0.5f),
                  y = int(g.v0 * atlas.page().height + 0.5f);
        return std::vector<uint8_t>(atlas.page().at(x, y), atlas.page().at(x, y) + 4 * 8);
    };
    const std::vector<uint8_t> before = texel(first);
    for (char32_t c = U'a'; c <= U'z'; ++c) atlas.glyph(*font, c, 40);
    EXPECT_GT(atlas.page().width, 64);
    EXPECT_EQ(atlas.resets(), 0u);
    EXPECT_GE(atlas.layoutChanges(), 1u);
    const GlyphImage& moved = atlas.glyph(*font, U'A', 40);
    EXPECT_EQ(texel(moved), before);
    EXPECT_NEAR((moved.u1 - moved.u0) * atlas.page().width, (first.u1 - first.u0) * 64, 1e-3);
}

TEST(GlyphAtlas, StartsAgainWhenFull) {
    auto font = Font::load(RenderSystem::builtContentDir() + "/fonts/andika-game.ttf");
    GlyphAtlas atlas(64);
    for (char32_t c = U'A'; c <= U'Z'; ++c) atlas.glyph(*font, c, 30);
    EXPECT_GE(atlas.resets(), 1u);
    EXPECT_FALSE(atlas.glyph(*font, U'Q', 30).empty);
}

TEST(Font, BrokenFileIsADataErrorNamingIt) {
    std::vector<uint8_t> junk(100, 7);
    try {
        (void)Font::fromBytes(junk, "fonts/junk.ttf");
        FAIL();
    } catch (const DataError& e) {
        EXPECT_EQ(e.file(), "fonts/junk.ttf");
    }
    EXPECT_THROW((void)Font::load("/nonexistent/font.ttf"), DataError);
}
