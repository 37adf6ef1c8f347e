/*
 * Turns font bytes into metrics in em units, and glyph outlines into coverage on one shared page.
 * The atlas looks a glyph up by font, codepoint and clamped size; on a miss it finds room,
 * rasterises and stores the rectangle. When room runs out it first enlarges the page and, at the
 * largest size, wipes it, so callers must watch the counters to know when old coordinates have
 * lapsed.
 */
#include "engine/render/font.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/content_manifest.h"
#include "engine/core/error.h"
#include "engine/core/log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace eng {

// `info` keeps a raw pointer into `bytes`, so the two live together and `bytes` must not change
// once stbtt_InitFont has run.
struct Font::Impl {
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info;
    float unitScale = 1;  // font units -> em
};

std::unique_ptr<Font> Font::fromBytes(std::vector<uint8_t> bytes, const std::string& name) {
    auto f = std::unique_ptr<Font>(new Font());
    f->impl_ = std::make_unique<Impl>();
    f->impl_->bytes = std::move(bytes);
    f->name_ = name;
    const uint8_t* data = f->impl_->bytes.data();
    // A font file's header takes 12 bytes; shorter input, even empty, goes to the error below
    // without stb reading it.
    int offset = f->impl_->bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&f->impl_->info, data, offset))
        throw DataError(name, "", "a TrueType font file");
    // One em becomes 1.0: with 2048 units per em, an advance of 1024 units comes out as 0.5.
    f->impl_->unitScale = stbtt_ScaleForMappingEmToPixels(&f->impl_->info, 1.0f);
    int a, d, g;
    stbtt_GetFontVMetrics(&f->impl_->info, &a, &d, &g);
    f->ascent_ = a * f->impl_->unitScale;
    f->descent_ = d * f->impl_->unitScale;
    f->lineGap_ = g * f->impl_->unitScale;
    return f;
}

std::unique_ptr<Font> Font::load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError(file, "", "a TrueType font file (the file cannot be opened)");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    checkContentFile(file, std::span<const uint8_t>(bytes), file);
    return fromBytes(std::move(bytes), file);
}

Font::~Font() = default;

// Fills the mutable cache although it is const, so two threads must not call it on one font at
// once.
float Font::advance(char32_t cp) const {
    auto it = advances_.find(cp);
    if (it != advances_.end()) return it->second;
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&impl_->info, int(cp), &adv, &lsb);
    float v = adv * impl_->unitScale;
    advances_.emplace(cp, v);
    return v;
}

float Font::kerning(char32_t left, char32_t right) const {
    return stbtt_GetCodepointKernAdvance(&impl_->info, int(left), int(right)) * impl_->unitScale;
}

bool Font::hasGlyph(char32_t cp) const {
    return stbtt_FindGlyphIndex(&impl_->info, int(cp)) != 0;
}

GlyphAtlas::GlyphAtlas(int maxPageSize, int firstPageSize)
    : page_(std::min(firstPageSize, maxPageSize), std::min(firstPageSize, maxPageSize)),
      maxSize_(maxPageSize) {}

// Doubles the side up to the maximum. Old pixels keep their place, so stored coordinates are
// scaled down: from 128 to 256 pixels, a u of 0.5 becomes 0.25.
bool GlyphAtlas::grow() {
    if (page_.width >= maxSize_) return false;
    const int size = std::min(maxSize_, page_.width * 2);
    Bitmap bigger(size, size);
    blit(page_, bigger, 0, 0);
    const float su = float(page_.width) / size, sv = float(page_.height) / size;
    for (auto& [key, g] : glyphs_) {
        g.u0 *= su, g.u1 *= su;
        g.v0 *= sv, g.v1 *= sv;
    }
    page_ = std::move(bigger);
    ++version_;
    ++grows_;
    return true;
}
GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::reset() {
    std::fill(page_.pixels.begin(), page_.pixels.end(), 0);
    glyphs_.clear();
    shelfX_ = shelfY_ = 1;
    shelfH_ = 0;
    ++version_;
    ++resets_;
}

// Leaves a free pixel between glyphs so that linear filtering does not pick up a neighbour. On a
// 128-pixel page with shelfX_ at 120, a 10-wide glyph needs 131 and opens a new shelf.
bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    // Shelves: glyphs of one size are about as tall, so rows waste little.
    if (shelfX_ + w + 1 > page_.width) {
        shelfY_ += shelfH_ + 1;
        shelfX_ = 1;
        shelfH_ = 0;
    }
    if (shelfY_ + h + 1 > page_.height || w + 2 > page_.width) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

const GlyphImage& GlyphAtlas::glyph(const Font& font, char32_t cp, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    Key key{&font, cp, pixelSize};
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;

    const stbtt_fontinfo* info = &font.impl_->info;
    float scale = stbtt_ScaleForMappingEmToPixels(info, float(pixelSize));
    int gi = stbtt_FindGlyphIndex(info, int(cp));
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(info, gi, scale, scale, &x0, &y0, &x1, &y1);
    GlyphImage g;
    int w = x1 - x0, h = y1 - y0;
    // Glyphs without ink take no room on the page but are cached all the same, with `empty` still
    // true.
    if (w > 0 && h > 0 && !stbtt_IsGlyphEmpty(info, gi)) {
        int px, py;
        bool placed = place(w, h, px, py);
        while (!placed && grow()) placed = place(w, h, px, py);
        if (!placed) {
            // A full page: start again. Glyphs of earlier frames are drawn again when used.
            logMessage("GlyphAtlas: glyph page full, starting a fresh one");
            // Must come before the insertion, since it clears the map. A glyph too large even for
            // the cleared page is cached as empty, so it is not tried again until the next reset.
            reset();
            if (!place(w, h, px, py)) return glyphs_.emplace(key, GlyphImage{}).first->second;
        }
        std::vector<uint8_t> coverage(size_t(w) * h);
        stbtt_MakeGlyphBitmap(info, coverage.data(), w, h, w, scale, scale, gi);
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                uint8_t c = coverage[size_t(row) * w + col];
                uint8_t* p = page_.at(px + col, py + row);
                p[0] = p[1] = p[2] = p[3] = c;  // white, premultiplied
            }
        g.u0 = float(px) / page_.width;
        g.v0 = float(py) / page_.height;
        g.u1 = float(px + w) / page_.width;
        g.v1 = float(py + h) / page_.height;
        // stb's boxes run y down from the baseline; ours run y up.
        g.x0 = float(x0);
        g.x1 = float(x1);
        // A box from -12 to 3 in stb's terms becomes -3 to 12, so v0, the top row, belongs with
        // y1.
        g.y0 = float(-y1);
        g.y1 = float(-y0);
        g.empty = false;
        ++version_;
    }
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace eng
