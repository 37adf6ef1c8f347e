// A TrueType font (stb_truetype) and the glyph atlas that its text is drawn from.
//
// Glyphs are rasterised on first use at the pixel size they are drawn at, into one RGBA
// page (white, premultiplied coverage), so that text is drawn by the sprite shader and
// batches with pictures of the same texture. The page starts small and doubles as glyphs
// come (texture coordinates of earlier glyphs change then: `layoutChanges()` counts it);
// when the largest page is full it is cleared and the glyphs in use are drawn again.
// `version()` changes with the pixels, and the page must be uploaded again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/render/text_layout.h"

namespace eng {

class Font final : public TextMetrics {
public:
    /// Reads a .ttf file; throws DataError naming the file when it is missing or not a font.
    [[nodiscard]] static std::unique_ptr<Font> load(const std::string& file);
    /// Takes the bytes of a font file; `nameForErrors` names their source.
    [[nodiscard]] static std::unique_ptr<Font> fromBytes(std::vector<uint8_t> bytes,
                                                         const std::string& nameForErrors);
    ~Font() override;

    float ascent() const override { return ascent_; }
    float descent() const override { return descent_; }
    float lineGap() const override { return lineGap_; }
    float advance(char32_t cp) const override;
    float kerning(char32_t left, char32_t right) const override;
    bool hasGlyph(char32_t cp) const;

    const std::string& name() const { return name_; }

private:
    friend class GlyphAtlas;
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string name_;
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;
    mutable std::unordered_map<char32_t, float> advances_;
};

/// A glyph ready to draw: its page rectangle and where it sits relative to the pen.
struct GlyphImage {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< texture coordinates (v down the page)
    /// Box relative to the pen at the baseline, in pixels at the baked size, y up.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty = true;  ///< nothing to draw (a space, or a glyph without ink)
};

class GlyphAtlas {
public:
    /// A page of `firstPageSize` pixels a side (at most `maxPageSize`) that grows to
    /// `maxPageSize`.
    explicit GlyphAtlas(int maxPageSize = 1024, int firstPageSize = 128);
    ~GlyphAtlas();

    /// The glyph of `cp` in `font` at `pixelSize` (em size in pixels, at least 1), drawn
    /// now if it is new. A codepoint the font lacks draws the font's missing-glyph box.
    const GlyphImage& glyph(const Font& font, char32_t cp, int pixelSize);

    const Bitmap& page() const { return page_; }
    /// Changes whenever the page's pixels change.
    uint64_t version() const { return version_; }
    size_t glyphCount() const { return glyphs_.size(); }
    /// Counts the times the page was full and started again (glyph references then lapse).
    uint64_t resets() const { return resets_; }
    /// Counts the times glyphs already handed out moved on the page (a reset or the page
    /// growing): quads written with them before must be written again.
    uint64_t layoutChanges() const { return resets_ + grows_; }

private:
    struct Key {
        const Font* font;
        char32_t cp;
        int size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            // Mixed in 64 bits and folded, so 32-bit size_t (wasm) keeps the size's bits.
            uint64_t h = uint64_t(std::hash<const void*>()(k.font)) ^
                         (uint64_t(k.cp) * 0x9E3779B1u) ^ (uint64_t(uint32_t(k.size)) << 40);
            return size_t(h ^ (h >> 32));
        }
    };
    bool place(int w, int h, int& x, int& y);
    bool grow();
    void reset();

    Bitmap page_;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    uint64_t version_ = 1;
    uint64_t resets_ = 0;
    uint64_t grows_ = 0;
    int maxSize_ = 1024;
    std::unordered_map<Key, GlyphImage, KeyHash> glyphs_;
};

}  // namespace eng
