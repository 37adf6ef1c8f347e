/*
 * Packs picture rectangles into texture pages, reads sprite manifests and atlas indexes from JSON,
 * and turns an index back into JSON. packRects fills one page after another through packPage until
 * no picture is left, then trims the pages. The parsers stop at the first bad value they find with
 * a DataError that carries the file and the place in it. The load functions only read the file and
 * hand its JSON to the matching parser.
 */
#include "engine/render/atlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/error.h"
#include "engine/core/json_read.h"

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

namespace eng {

using nlohmann::json;

namespace {

// The largest texture side the renderer is asked for.
constexpr int kMaxPageSize = 16384;

// Rounds up to a power of two: 5 gives 8, 8 stays 8, and anything up to 1 gives 1. v must not
// exceed 2^30, or p would overflow before reaching it.
int nextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Packs `ids` into one page of w x h; returns the ids that did not fit.
std::vector<int> packPage(std::span<const PackSize> sizes, const std::vector<int>& ids, int w,
                          int h, int padding, int page, PackResult& out) {
    // With at least one node per pixel of width the packer cannot run out of nodes and refuse a
    // rectangle that would fit.
    std::vector<stbrp_node> nodes(static_cast<size_t>(w));
    stbrp_context ctx;
    // The page is shrunk by the padding on the far edges; each rectangle grows by it, so
    // every rectangle keeps `padding` pixels to its neighbours and to all four page edges.
    stbrp_init_target(&ctx, w - padding, h - padding, nodes.data(), int(nodes.size()));
    std::vector<stbrp_rect> rects(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        rects[i].id = ids[i];
        rects[i].w = sizes[ids[i]].w + padding;
        rects[i].h = sizes[ids[i]].h + padding;
    }
    stbrp_pack_rects(&ctx, rects.data(), int(rects.size()));
    std::vector<int> left;
    for (auto& r : rects) {
        if (r.was_packed) {
            // The shift by the padding makes the near margin. With padding 2 on a 64 px page the
            // target is 62: two 28 px pictures take cells 0-30 and 30-60, so they cover 2-30 and
            // 32-60, with 2 px before and between them.
            out.rects[r.id] = {page, r.x + padding, r.y + padding};
        } else {
            left.push_back(r.id);
        }
    }
    return left;
}

[[noreturn]] void fail(const std::string& file, const std::string& path, const std::string& what) {
    throw DataError(file, path, what);
}

// A number above 0 that a float holds.
bool positiveNumber(const json& j) {
    // Finiteness is tested as a float because the value is stored as one: 1e300 is finite as a
    // double but becomes infinity.
    return j.is_number() && j.get<double>() > 0 && std::isfinite(j.get<float>());
}

bool finiteNumber(const json& j) {
    return j.is_number() && std::isfinite(j.get<float>());
}

Vec2 readVec2(const json& j, const std::string& file, const std::string& path) {
    if (!j.is_array() || j.size() != 2 || !finiteNumber(j[0]) || !finiteNumber(j[1]))
        fail(file, path, "an array of two numbers");
    return {j[0].get<float>(), j[1].get<float>()};
}

json readFile(const std::string& file) {
    return readJsonFile(file, file, "a JSON file");
}

// path is empty at the top level, so a missing key there is reported as "/sprites", for example.
// The returned reference points into j and lives no longer than it.
const json& member(const json& j, const char* key, const std::string& file, const std::string& path,
                   const char* expected) {
    auto it = j.find(key);
    if (it == j.end()) fail(file, path + "/" + key, expected);
    return *it;
}

}  // namespace

PackResult packRects(std::span<const PackSize> sizes, int maxSize, int padding) {
    PackResult out;
    out.rects.resize(sizes.size());
    long long area = 0;
    int widest = 1, tallest = 1;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const PackSize& s = sizes[i];
        // A picture needs its padding on both sides: with 64 px pages and padding 2 the largest is
        // 60 px. Refusing larger ones here also ensures that a page of full size takes at least
        // one picture, without which the packing loop would never end.
        if (s.w <= 0 || s.h <= 0 || s.w + 2 * padding > maxSize || s.h + 2 * padding > maxSize)
            throw Error("packRects: picture " + std::to_string(i) + " of " + std::to_string(s.w) +
                        "x" + std::to_string(s.h) + " px does not fit a page of " +
                        std::to_string(maxSize) + " px");
        // Counts each cell as the packer sees it, with the padding once per axis; long long
        // because the sum of many cells can pass the int range.
        area += (long long)(s.w + padding) * (s.h + padding);
        widest = std::max(widest, s.w + 2 * padding);
        tallest = std::max(tallest, s.h + 2 * padding);
    }
    std::vector<int> left(sizes.size());
    for (size_t i = 0; i < left.size(); ++i) left[i] = int(i);
    // Tallest first packs tighter.
    std::sort(left.begin(), left.end(), [&](int a, int b) { return sizes[a].h > sizes[b].h; });
    while (!left.empty()) {
        int page = int(out.pages.size());
        // Grow a page from the smallest square that could hold what is left, doubling the
        // shorter side, until everything fits or the page is at its largest.
        int w = std::min(maxSize, nextPow2(widest));
        int h = std::min(maxSize, nextPow2(tallest));
        // Skips sizes with fewer pixels than the cells need, to save hopeless tries. Ten 30 px
        // squares with padding 2 need 10 × 32 × 32 = 10240 px, so 64 × 64 grows to 128 × 64 (8192)
        // and then to 128 × 128 (16384).
        while ((long long)w * h < area && (w < maxSize || h < maxSize)) {
            if (w <= h && w < maxSize)
                w *= 2;
            else
                h *= 2;
        }
        for (;;) {
            // Each try packs into a copy, so positions from a page that proved too small never get
            // into out. Ten 32 px cells on 128 × 128 have a 126 px target, which holds three each
            // way, so one is left over and the next try is 256 × 128.
            PackResult trial = out;
            std::vector<int> rest = packPage(sizes, left, w, h, padding, page, trial);
            // At full size a partly packed page is accepted too, and the pictures in rest go to
            // the next page.
            if (rest.empty() || (w >= maxSize && h >= maxSize)) {
                out = std::move(trial);
                out.pages.push_back({w, h});
                long long placed = 0;
                for (int id : left)
                    if (std::find(rest.begin(), rest.end(), id) == rest.end())
                        placed += (long long)(sizes[id].w + padding) * (sizes[id].h + padding);
                // The next page starts from the area of what is left. widest and tallest still
                // cover all pictures, so it may start larger than it has to; the trimming at the
                // end cuts the excess.
                area -= placed;
                left = std::move(rest);
                break;
            }
            if (w <= h && w < maxSize)
                w *= 2;
            else
                h *= 2;
        }
    }
    // Pages are trimmed to what they hold (GL ES 2 takes any size with clamped edges):
    // less to decode and upload at start-up.
    for (size_t p = 0; p < out.pages.size(); ++p) {
        int w = 0, h = 0;
        for (size_t i = 0; i < sizes.size(); ++i) {
            if (out.rects[i].page != int(p)) continue;
            w = std::max(w, out.rects[i].x + sizes[i].w + padding);
            h = std::max(h, out.rects[i].y + sizes[i].h + padding);
        }
        // Rounds up to a multiple of 4, so 226 becomes 228; the min keeps the rounding from
        // growing a page beyond the size it was packed at.
        out.pages[p].width = std::min(out.pages[p].width, (w + 3) / 4 * 4);
        out.pages[p].height = std::min(out.pages[p].height, (h + 3) / 4 * 4);
    }
    return out;
}

SpriteManifest parseSpriteManifest(const json& j, const std::string& file) {
    if (!j.is_object()) fail(file, "", "an object with \"sprites\"");
    SpriteManifest m;
    if (auto it = j.find("rasterScale"); it != j.end()) {
        if (!positiveNumber(*it)) fail(file, "/rasterScale", "a number above 0");
        m.rasterScale = it->get<float>();
    }
    if (auto it = j.find("defaultAtlas"); it != j.end()) {
        if (!it->is_string()) fail(file, "/defaultAtlas", "an atlas name");
        m.defaultAtlas = it->get<std::string>();
    }
    const json& sprites = member(j, "sprites", file, "", "an object of sprites by name");
    if (!sprites.is_object()) fail(file, "/sprites", "an object of sprites by name");
    for (auto it = sprites.begin(); it != sprites.end(); ++it) {
        std::string path = "/sprites/" + it.key();
        const json& s = it.value();
        if (!s.is_object()) fail(file, path, "an object with \"source\"");
        SpriteSource src;
        src.name = it.key();
        // Starts from the manifest's atlas, which is why defaultAtlas is read before the sprites;
        // an "atlas" key in the sprite overrides it.
        src.atlas = m.defaultAtlas;
        for (auto f = s.begin(); f != s.end(); ++f) {
            const std::string& k = f.key();
            if (k == "source") {
                if (!f->is_string() || f->get<std::string>().empty())
                    fail(file, path + "/source", "a file name under content/art/");
                src.source = f->get<std::string>();
            } else if (k == "atlas") {
                if (!f->is_string()) fail(file, path + "/atlas", "an atlas name");
                src.atlas = f->get<std::string>();
            } else if (k == "pivot") {
                src.pivot = readVec2(*f, file, path + "/pivot");
            } else if (k == "pixelsPerUnit") {
                if (!positiveNumber(*f)) fail(file, path + "/pixelsPerUnit", "a number above 0");
                src.pixelsPerUnit = f->get<float>();
            } else if (k == "rasterScale") {
                if (!positiveNumber(*f)) fail(file, path + "/rasterScale", "a number above 0");
                src.rasterScale = f->get<float>();
            } else {
                // An unknown key in a sprite is an error, so a misspelt setting is not silently
                // lost; unknown keys at the top level are passed over.
                fail(file, path + "/" + k,
                     "one of source, atlas, pivot, pixelsPerUnit, rasterScale");
            }
        }
        // Catches a sprite without a "source" key; an empty one was refused in the loop.
        if (src.source.empty()) fail(file, path + "/source", "a file name under content/art/");
        m.sprites.push_back(std::move(src));
    }
    std::sort(m.sprites.begin(), m.sprites.end(),
              [](const SpriteSource& a, const SpriteSource& b) { return a.name < b.name; });
    return m;
}

SpriteManifest loadSpriteManifest(const std::string& file) {
    return parseSpriteManifest(readFile(file), file);
}

AtlasIndex parseAtlasIndex(const json& j, const std::string& file) {
    if (!j.is_object()) fail(file, "", "an object with \"pages\" and \"sprites\"");
    AtlasIndex idx;
    const json& pages = member(j, "pages", file, "", "an array of pages");
    if (!pages.is_array() || pages.empty()) fail(file, "/pages", "a non-empty array of pages");
    for (size_t i = 0; i < pages.size(); ++i) {
        std::string path = "/pages/" + std::to_string(i);
        const json& p = pages[i];
        if (!p.is_object()) fail(file, path, "an object with file, width and height");
        AtlasIndex::Page page;
        const json& f = member(p, "file", file, path, "a PNG file name");
        // The type is tested before get, which would otherwise throw the JSON library's own
        // exception without the file name.
        if (!f.is_string()) fail(file, path + "/file", "a PNG file name");
        page.file = f.get<std::string>();
        // A page is a picture beside the index: "", "." or a NUL byte would name a folder.
        if (page.file.empty() || page.file == "." || page.file == ".." ||
            page.file.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
            fail(file, path + "/file", "a PNG file name beside the index");
        const json& w = member(p, "width", file, path, "a width in pixels");
        const json& h = member(p, "height", file, path, "a height in pixels");
        if (!integerIn(w, page.width) || page.width <= 0 || page.width > kMaxPageSize)
            fail(file, path + "/width", "a width in pixels, 1 to " + std::to_string(kMaxPageSize));
        if (!integerIn(h, page.height) || page.height <= 0 || page.height > kMaxPageSize)
            fail(file, path + "/height",
                 "a height in pixels, 1 to " + std::to_string(kMaxPageSize));
        idx.pages.push_back(page);
    }
    // Read after the pages, whatever their order in the file, since each sprite's page number and
    // rect are checked against them.
    const json& sprites = member(j, "sprites", file, "", "an object of sprites by name");
    if (!sprites.is_object()) fail(file, "/sprites", "an object of sprites by name");
    for (auto it = sprites.begin(); it != sprites.end(); ++it) {
        std::string path = "/sprites/" + it.key();
        const json& s = it.value();
        if (!s.is_object()) fail(file, path, "an object with page, rect, pivot, pixelsPerUnit");
        AtlasSprite sp;
        sp.name = it.key();
        const json& pg = member(s, "page", file, path, "a page number");
        if (!integerIn(pg, sp.page) || sp.page < 0 || sp.page >= int(idx.pages.size()))
            fail(file, path + "/page", "a page number below " + std::to_string(idx.pages.size()));
        const json& r = member(s, "rect", file, path, "[x, y, w, h] in page pixels");
        if (!r.is_array() || r.size() != 4 || !integerIn(r[0], sp.x) || !integerIn(r[1], sp.y) ||
            !integerIn(r[2], sp.w) || !integerIn(r[3], sp.h))
            fail(file, path + "/rect", "[x, y, w, h] in page pixels");
        // A rect may touch the page's far edge: on a 256 px page x 200 with w 56 passes and w 57
        // fails.
        const auto& pageInfo = idx.pages[sp.page];
        // Each part is checked against the page before the sums, which then cannot overflow.
        if (sp.x < 0 || sp.y < 0 || sp.w <= 0 || sp.h <= 0 || sp.x > pageInfo.width ||
            sp.y > pageInfo.height || sp.w > pageInfo.width || sp.h > pageInfo.height ||
            sp.x + sp.w > pageInfo.width || sp.y + sp.h > pageInfo.height)
            fail(file, path + "/rect", "a rectangle inside its page");
        // The pivot and pixelsPerUnit are optional here; a missing one keeps the default of
        // AtlasSprite.
        if (auto p = s.find("pivot"); p != s.end()) sp.pivot = readVec2(*p, file, path + "/pivot");
        if (auto p = s.find("pixelsPerUnit"); p != s.end()) {
            if (!positiveNumber(*p)) fail(file, path + "/pixelsPerUnit", "a number above 0");
            sp.pixelsPerUnit = p->get<float>();
        }
        idx.sprites.push_back(std::move(sp));
    }
    return idx;
}

AtlasIndex loadAtlasIndex(const std::string& file) {
    return parseAtlasIndex(readFile(file), file);
}

// Writes the layout that parseAtlasIndex reads. Sprites are keyed by name, so of two with the same
// name only the last is kept.
json atlasIndexToJson(const AtlasIndex& index) {
    json pages = json::array();
    for (auto& p : index.pages)
        pages.push_back({{"file", p.file}, {"width", p.width}, {"height", p.height}});
    // Made an object explicitly: without sprites a plain json would stay null, which
    // parseAtlasIndex refuses.
    json sprites = json::object();
    for (auto& s : index.sprites) {
        sprites[s.name] = {{"page", s.page},
                           {"rect", {s.x, s.y, s.w, s.h}},
                           {"pivot", {s.pivot.x, s.pivot.y}},
                           {"pixelsPerUnit", s.pixelsPerUnit}};
    }
    return {{"pages", pages}, {"sprites", sprites}};
}

}  // namespace eng
