/*
 * Turns PNG files or bytes into RGBA8 bitmaps, edits them in place and writes them back. Loading
 * reads the whole file, runs a content check on the bytes and then decodes them, while the size
 * query reads just the 24-byte header. Reading failures are thrown as DataError, but a failed
 * write is logged and returned as false, so the caller must look at the result. The pixel
 * operations share one layout: rows from the top, four bytes per pixel, no gap between rows.
 */
#include "engine/render/bitmap.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

namespace eng {

Bitmap decodeBitmap(const uint8_t* data, size_t size, const std::string& nameForErrors) {
    int w = 0, h = 0, channels = 0;
    // The last argument forces four channels whatever the file holds, so the decoder's buffer is w
    // * h * 4 bytes, exactly the size of the Bitmap it is copied into.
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
    // The decoder allocated px itself, so it must be released here once the pixels are copied.
    stbi_image_free(px);
    return img;
}

Bitmap loadBitmap(const std::string& file) {
    std::string bytes = readFileBytes(file, file, "a PNG picture");
    checkContentFile(file, bytes, file);
    return decodeBitmap(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file);
}

std::pair<int, int> readPngSize(const std::string& file) {
    std::error_code ec;
    // On some platforms fopen opens a folder and only the read fails, so folders are caught first
    // to give a clear message.
    if (std::filesystem::is_directory(file, ec))
        throw DataError(file, "", "a PNG picture (it is a folder)");
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) throw DataError(file, "", std::string("a PNG picture (") + std::strerror(errno) + ")");
    // The signature, then the IHDR chunk: length, type, width and height (big-endian).
    uint8_t h[24] = {};
    const size_t n = std::fread(h, 1, sizeof h, f);
    std::fclose(f);
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length test comes first: a shorter file leaves zeros in h, which must not be read as a
    // header. Bytes 8 to 11, the chunk length, are not checked.
    if (n < sizeof h || std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0)
        throw DataError(file, "", "a PNG picture (no PNG header)");
    auto be32 = [](const uint8_t* p) {
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    const uint32_t w = be32(h + 16), ht = be32(h + 20);
    // The limit equals STBI_MAX_DIMENSIONS, and it also keeps the casts to int below in range.
    if (w == 0 || ht == 0 || w > 16384 || ht > 16384)
        throw DataError(file, "", "a PNG picture of 1 to 16384 pixels a side");
    return {int(w), int(ht)};
}

bool writePng(const std::string& file, const Bitmap& image) {
    if (image.empty() || !stbi_write_png(file.c_str(), image.width, image.height, 4,
                                         image.pixels.data(), image.width * 4)) {
        logError("writePng: cannot write " + file);
        return false;
    }
    return true;
}

void premultiplyAlpha(Bitmap& image) {
    uint8_t* p = image.pixels.data();
    // Adding 127 before dividing rounds to the nearest value: 100 at alpha 128 gives 12927 / 255 =
    // 50. Alpha itself stays, so a second call would darken the colours again.
    for (size_t i = 0, n = image.pixels.size(); i < n; i += 4) {
        unsigned a = p[i + 3];
        p[i] = uint8_t((p[i] * a + 127) / 255);
        p[i + 1] = uint8_t((p[i + 1] * a + 127) / 255);
        p[i + 2] = uint8_t((p[i + 2] * a + 127) / 255);
    }
}

void blit(const Bitmap& src, Bitmap& dst, int x, int y) {
    for (int row = 0; row < src.height; ++row) {
        int dy = y + row;
        if (dy < 0 || dy >= dst.height) continue;
        // Clips the columns to dst. With x = -3, a source 10 wide and dst 5 wide, x0 is 0 and x1
        // is 5, so source columns 3 to 7 are copied. Pixels are replaced, alpha included, not
        // blended.
        int x0 = std::max(0, x), x1 = std::min(dst.width, x + src.width);
        if (x1 <= x0) continue;
        std::memcpy(dst.at(x0, dy), src.at(x0 - x, row), size_t(x1 - x0) * 4);
    }
}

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
        // The range runs pad rows past both ends so the corners are filled too; the clamp makes
        // each corner block repeat the nearest corner pixel.
        for (int j = -pad; j < h + pad; ++j) {
            int sy = std::clamp(y + j, y, y + h - 1);
            copyPx(x, sy, x - p, y + j);
            copyPx(x + w - 1, sy, x + w - 1 + p, y + j);
        }
    }
}

void flipVertically(Bitmap& image) {
    std::vector<uint8_t> row(size_t(image.width) * 4);
    // Stops at half the height, since going on would swap the rows back. In a picture of odd
    // height the middle row stays put.
    for (int y = 0; y < image.height / 2; ++y) {
        uint8_t* a = image.at(0, y);
        uint8_t* b = image.at(0, image.height - 1 - y);
        std::memcpy(row.data(), a, row.size());
        std::memcpy(a, b, row.size());
        std::memcpy(b, row.data(), row.size());
    }
}

double differingShare(const Bitmap& a, const Bitmap& b, int tolerance) {
    // Empty pictures also count as wholly different, which keeps the division at the end away from
    // zero.
    if (a.width != b.width || a.height != b.height || a.empty()) return 1.0;
    size_t differing = 0, n = size_t(a.width) * a.height;
    for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < 4; ++c) {
            if (std::abs(int(a.pixels[i * 4 + c]) - int(b.pixels[i * 4 + c])) > tolerance) {
                ++differing;
                // A pixel counts once however many of its channels differ.
                break;
            }
        }
    }
    return double(differing) / double(n);
}

}  // namespace eng
