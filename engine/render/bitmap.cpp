/*
 * Decodes PNG pictures into RGBA8 bitmaps, straight or premultiplied, and holds the pixel
 * operations used on them. A premultiplied load goes from the file's bytes through the manifest
 * check to decodePremultiplied(), where libpng, if built in, feeds one row at a time to a
 * RowShrinker. Without libpng, or for an interlaced picture, stb_image decodes the whole picture,
 * which is then premultiplied and shrunk. Both routes premultiply before averaging, so a
 * transparent pixel's hidden colour adds nothing to its block. Decoding failures reach the caller
 * as DataError.
 */
#include "engine/render/bitmap.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/content_manifest.h"
#include "engine/core/error.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
// No picture of the game is larger; a corrupt header is refused before any allocation.
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#ifdef KC_HAVE_LIBPNG
#include <png.h>
#endif

namespace eng {

namespace {

// Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 = 100. Alpha
// 255 returns the colour unchanged and alpha 0 gives 0.
uint8_t premultiplied(unsigned c, unsigned a) {
    return uint8_t((c * a + 127) / 255);
}

// Sums rows of premultiplied pixels into blocks of `shrink` x `shrink` and writes each
// finished row of blocks, so only one output row of sums is held.
class RowShrinker {
public:
    // The output size is rounded up, so a remainder at the far edges still gets a block: width 5
    // with shrink 2 gives 3 columns. shrink must be at least 1, as it divides here and in
    // addRow().
    RowShrinker(int width, int height, int shrink)
        : shrink_(shrink),
          width_(width),
          height_(height),
          out_((width + shrink - 1) / shrink, (height + shrink - 1) / shrink),
          sums_(size_t(out_.width) * 4, 0) {}
    void addRow(const uint8_t* rgba) {
        for (int x = 0; x < width_; ++x)
            for (int c = 0; c < 4; ++c) sums_[size_t(x / shrink_) * 4 + c] += rgba[x * 4 + c];
        // The second test closes a last block that has fewer than shrink_ rows; without it those
        // rows would never be written.
        if (++rowsInBlock_ == shrink_ || row_ + rowsInBlock_ == height_) flush();
    }
    // Moves the picture out, so call it once, after all height_ rows have been added.
    Bitmap take() { return std::move(out_); }

private:
    void flush() {
        uint8_t* dst = out_.at(0, row_ / shrink_);
        for (int bx = 0; bx < out_.width; ++bx) {
            // Counts the pixels really in this block: for width 5 and shrink 2 the last block has
            // min(2, 5 - 4) = 1 column, so with 2 rows n is 2.
            const unsigned n = unsigned(std::min(shrink_, width_ - bx * shrink_) * rowsInBlock_);
            for (int c = 0; c < 4; ++c) {
                uint32_t& sum = sums_[size_t(bx) * 4 + c];
                // Half of n is added to round to nearest: a sum of 7 over 4 pixels gives (7 + 2) /
                // 4 = 2.
                dst[bx * 4 + c] = uint8_t((sum + n / 2) / n);
                sum = 0;
            }
        }
        row_ += rowsInBlock_;
        rowsInBlock_ = 0;
    }
    int shrink_, width_, height_;
    // row_ is the first source row of the open block, rowsInBlock_ the number of rows summed into
    // it so far.
    int row_ = 0, rowsInBlock_ = 0;
    Bitmap out_;
    std::vector<uint32_t> sums_;
};

#ifdef KC_HAVE_LIBPNG
struct PngInput {
    // Borrowed bytes. pngRead() keeps `at` no greater than `size`, so size - at cannot wrap.
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    char error[160] = "";
};

void pngRead(png_structp png, png_bytep out, png_size_t n) {
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    if (n > in->size - in->at) png_error(png, "the file ends inside the picture");
    std::memcpy(out, in->data + in->at, n);
    in->at += n;
}

void pngError(png_structp png, png_const_charp message) {
    auto* in = static_cast<PngInput*>(png_get_error_ptr(png));
    std::snprintf(in->error, sizeof in->error, "%s", message);
    // libpng does not expect this handler to return. The text is copied into PngInput first,
    // because that outlives the jump.
    png_longjmp(png, 1);
}

// Stands in for libpng's default handler, which prints warnings to stderr.
void pngWarning(png_structp, png_const_charp) {}

enum class PngRead { Done, Failed, Interlaced };

// Reads the picture row by row into `shrinker` (made here once the size is known). libpng
// reports errors by longjmp back to here: the frames it leaves hold nothing to destroy,
// and every object with a destructor lives outside this function.
PngRead readRows(PngInput& in, int shrink, std::unique_ptr<RowShrinker>& shrinker,
                 std::vector<uint8_t>& row) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &in, pngError, pngWarning);
    if (!png) {
        std::snprintf(in.error, sizeof in.error, "no memory to decode it");
        return PngRead::Failed;
    }
    png_infop info = png_create_info_struct(png);
    // png and info get their values before setjmp and keep them until the read struct is
    // destroyed, so both can still be used here after a jump.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PngRead::Failed;
    }
    png_set_read_fn(png, &in, pngRead);
    png_set_user_limits(png, 16384, 16384);
    png_read_info(png, info);
    // Interlaced pixels arrive in several passes over the whole picture, so its rows cannot be
    // summed one by one. The caller decodes again from the start of the data.
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PngRead::Interlaced;
    }
    png_set_expand(png);  // palettes, small greys and transparency chunks to 8-bit channels
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    // Adds an opaque alpha only where the picture still has none after the expansion above.
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const int w = int(png_get_image_width(png, info)), h = int(png_get_image_height(png, info));
    // png_read_row() writes this many bytes into `row`, so any other layout must stop here, before
    // the buffer is sized and filled.
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "an unexpected pixel format");
    shrinker = std::make_unique<RowShrinker>(w, h, shrink);
    row.resize(size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        png_read_row(png, row.data(), nullptr);
        uint8_t* p = row.data();
        for (int x = 0; x < w; ++x, p += 4) {
            p[0] = premultiplied(p[0], p[3]);
            p[1] = premultiplied(p[1], p[3]);
            p[2] = premultiplied(p[2], p[3]);
        }
        shrinker->addRow(row.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return PngRead::Done;
}
#endif

}  // namespace

Bitmap shrinkBitmap(const Bitmap& img, int shrink) {
    if (shrink <= 1 || img.empty()) return img;
    RowShrinker s(img.width, img.height, shrink);
    for (int y = 0; y < img.height; ++y) s.addRow(img.at(0, y));
    return s.take();
}

Bitmap decodePremultiplied(const uint8_t* data, size_t size, int shrink,
                           const std::string& nameForErrors) {
    // RowShrinker divides by shrink, so zero and negative values become 1, which keeps the full
    // size.
    shrink = std::max(1, shrink);
#ifdef KC_HAVE_LIBPNG
    PngInput in{data, size};
    std::unique_ptr<RowShrinker> shrinker;
    std::vector<uint8_t> row;
    switch (readRows(in, shrink, shrinker, row)) {
        case PngRead::Done:
            return shrinker->take();
        case PngRead::Failed:
            throw DataError(nameForErrors, "", std::string("a PNG picture (") + in.error + ")");
        case PngRead::Interlaced:
            break;  // rare for art: decoded whole below
    }
#endif
    Bitmap img = decodeBitmap(data, size, nameForErrors);
    premultiplyAlpha(img);
    return shrinkBitmap(img, shrink);
}

Bitmap decodeBitmap(const uint8_t* data, size_t size, const std::string& nameForErrors) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count
    // and is not used.
    uint8_t* px = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!px) {
        // The decoder does not always say why.
        const char* why = stbi_failure_reason();
        throw DataError(
            nameForErrors, "",
            std::string("a PNG picture (") + (why ? why : "it cannot be decoded") + ")");
    }
    Bitmap img(w, h);
    std::memcpy(img.pixels.data(), px, img.pixels.size());
    stbi_image_free(px);
    return img;
}

Bitmap loadBitmap(const std::string& file) {
    std::string bytes = readFileBytes(file, file, "a PNG picture");
    checkContentFile(file, bytes, file);
    return decodeBitmap(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file);
}

Bitmap loadPremultiplied(const std::string& file, int shrink) {
    std::string bytes = readFileBytes(file, file, "a PNG picture");
    checkContentFile(file, bytes, file);
    return decodePremultiplied(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), shrink,
                               file);
}

std::pair<int, int> readPngSize(const std::string& file) {
    std::error_code ec;
    // Some platforms let fopen() open a folder, which would then be reported as a missing header.
    // With `ec` a failed lookup does not throw, and fopen() reports the cause.
    if (std::filesystem::is_directory(file, ec))
        throw DataError(file, "", "a PNG picture (it is a folder)");
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) throw DataError(file, "", std::string("a PNG picture (") + std::strerror(errno) + ")");
    // The signature, then the IHDR chunk: length, type, width and height (big-endian).
    uint8_t h[24] = {};
    const size_t n = std::fread(h, 1, sizeof h, f);
    std::fclose(f);
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n < sizeof h || std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0)
        throw DataError(file, "", "a PNG picture (no PNG header)");
    auto be32 = [](const uint8_t* p) {
        // The bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640.
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    const uint32_t w = be32(h + 16), ht = be32(h + 20);
    // The same limit as both decoders use; it also makes the conversion to int below lossless.
    if (w == 0 || ht == 0 || w > 16384 || ht > 16384)
        throw DataError(file, "", "a PNG picture of 1 to 16384 pixels a side");
    return {int(w), int(ht)};
}

bool writePng(const std::string& file, const Bitmap& image) {
    // Pixels are written as they stand, so a premultiplied picture stays premultiplied in the
    // file.
    if (image.empty() || !stbi_write_png(file.c_str(), image.width, image.height, 4,
                                         image.pixels.data(), image.width * 4)) {
        logError("writePng: cannot write " + file);
        return false;
    }
    return true;
}

// Run this once per picture, since a second pass darkens it again: 200 at alpha 128 becomes 100,
// then 50.
void premultiplyAlpha(Bitmap& image) {
    uint8_t* p = image.pixels.data();
    for (size_t i = 0, n = image.pixels.size(); i < n; i += 4) {
        const unsigned a = p[i + 3];
        p[i] = premultiplied(p[i], a);
        p[i + 1] = premultiplied(p[i + 1], a);
        p[i + 2] = premultiplied(p[i + 2], a);
    }
}

void blit(const Bitmap& src, Bitmap& dst, int x, int y) {
    for (int row = 0; row < src.height; ++row) {
        int dy = y + row;
        if (dy < 0 || dy >= dst.height) continue;
        // Clips the row to dst: at x = -3 a source 10 wide fills columns 0 to 6, read from source
        // column 3 onwards. Pixels are replaced, alpha included, not blended.
        int x0 = std::max(0, x), x1 = std::min(dst.width, x + src.width);
        if (x1 <= x0) continue;
        std::memcpy(dst.at(x0, dy), src.at(x0 - x, row), size_t(x1 - x0) * 4);
    }
}

// The rectangle must lie inside img, as only destinations are checked against its bounds. With x =
// 10, w = 4 and pad = 2, columns 8 and 9 repeat column 10, and columns 14 and 15 repeat column 13.
void extrudeEdges(Bitmap& img, int x, int y, int w, int h, int pad) {
    if (w <= 0 || h <= 0) return;
    auto copyPx = [&](int sx, int sy, int dx, int dy) {
        if (dx < 0 || dy < 0 || dx >= img.width || dy >= img.height) return;
        std::memcpy(img.at(dx, dy), img.at(sx, sy), 4);
    };
    for (int p = 1; p <= pad; ++p) {
        for (int i = 0; i < w; ++i) {
            copyPx(x + i, y, x + i, y - p);
            copyPx(x + i, y + h - 1, x + i, y + h - 1 + p);
        }
        // Running pad rows beyond both ends fills the corners too: the clamp makes them repeat the
        // rectangle's nearest corner pixel.
        for (int j = -pad; j < h + pad; ++j) {
            int sy = std::clamp(y + j, y, y + h - 1);
            copyPx(x, sy, x - p, y + j);
            copyPx(x + w - 1, sy, x + w - 1 + p, y + j);
        }
    }
}

void flipVertically(Bitmap& image) {
    std::vector<uint8_t> row(size_t(image.width) * 4);
    // Stops at half the height, or each pair would be swapped back. With 5 rows, 0 and 4 swap, 1
    // and 3 swap, and row 2 stays.
    for (int y = 0; y < image.height / 2; ++y) {
        uint8_t* a = image.at(0, y);
        uint8_t* b = image.at(0, image.height - 1 - y);
        std::memcpy(row.data(), a, row.size());
        std::memcpy(a, b, row.size());
        std::memcpy(b, row.data(), row.size());
    }
}

double differingShare(const Bitmap& a, const Bitmap& b, int tolerance) {
    // Two empty pictures also count as 1, which avoids dividing by zero below.
    if (a.width != b.width || a.height != b.height || a.empty()) return 1.0;
    size_t differing = 0, n = size_t(a.width) * a.height;
    for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < 4; ++c) {
            if (std::abs(int(a.pixels[i * 4 + c]) - int(b.pixels[i * 4 + c])) > tolerance) {
                ++differing;
                // A pixel counts once, however many of its channels differ.
                break;
            }
        }
    }
    return double(differing) / double(n);
}

}  // namespace eng
