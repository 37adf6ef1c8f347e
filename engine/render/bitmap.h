// RGBA8 pictures (bitmaps) in memory: loading PNG files, writing them, and the small operations the
// art pipeline and screenshots need. No GL.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace eng {

/// Rows from top to bottom, 4 bytes per pixel (r, g, b, a).
struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h) * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* at(int x, int y) { return pixels.data() + (size_t(y) * width + x) * 4; }
    const uint8_t* at(int x, int y) const { return pixels.data() + (size_t(y) * width + x) * 4; }
};

/// Loads a PNG (or any format stb_image reads) as RGBA8. Throws DataError naming the file
/// when it is missing or unreadable.
[[nodiscard]] Bitmap loadBitmap(const std::string& file);
/// Decodes image bytes already in memory; `nameForErrors` names their source in errors.
[[nodiscard]] Bitmap decodeBitmap(const uint8_t* data, size_t size,
                                  const std::string& nameForErrors);
/// Decodes PNG bytes as premultiplied RGBA with each `shrink` x `shrink` block of pixels
/// (1 or 2; the picture's sides are multiples of it) averaged into one: a picture drawn at
/// less than half its size then takes a quarter of the memory and loses nothing visible.
/// Rows are decoded one at a time where the platform's PNG library allows, so the
/// full-size picture is never held. Throws DataError naming `nameForErrors`.
[[nodiscard]] Bitmap decodePremultiplied(const uint8_t* data, size_t size, int shrink,
                                         const std::string& nameForErrors);
/// decodePremultiplied of a file, checked against the content manifest like loadBitmap.
[[nodiscard]] Bitmap loadPremultiplied(const std::string& file, int shrink);
/// Each `shrink` x `shrink` block of a premultiplied picture averaged into one pixel (a
/// block cut by the far edges averages the pixels it has).
[[nodiscard]] Bitmap shrinkBitmap(const Bitmap& premultiplied, int shrink);
/// The width and height a PNG file's header gives, without decoding it (atlas pages are
/// checked at load and decoded when first drawn). Throws DataError naming the file when it
/// is missing, unreadable or no PNG.
[[nodiscard]] std::pair<int, int> readPngSize(const std::string& file);
/// Writes a PNG; returns false (and logs) when the file cannot be written.
bool writePng(const std::string& file, const Bitmap& image);

/// Multiplies colour by alpha, so filtering and blending do not darken edges.
void premultiplyAlpha(Bitmap& image);
/// Copies `src` into `dst` with its top-left corner at (x, y); parts outside are dropped.
void blit(const Bitmap& src, Bitmap& dst, int x, int y);
/// Repeats the outermost pixels of the rectangle (x, y, w, h) of `img` `pad` pixels outwards,
/// so linear filtering at a sprite's edge never picks up its atlas neighbour.
void extrudeEdges(Bitmap& img, int x, int y, int w, int h, int pad);
/// Flips rows (GL reads pixels bottom row first).
void flipVertically(Bitmap& image);

/// Compares two pictures of the same size: the share of pixels (0..1) whose channels differ
/// by more than `tolerance` (0..255). Different sizes count as 1.
double differingShare(const Bitmap& a, const Bitmap& b, int tolerance);

}  // namespace eng
