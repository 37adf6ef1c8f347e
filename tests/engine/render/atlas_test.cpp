// The art pipeline: packing, the sprite manifest, atlas indexes and loading pages.
#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <functional>
#include <iterator>
#include "tests/support/temp_dir.h"

#include "engine/core/error.h"
#include "engine/render/atlas.h"
#include "engine/render/bitmap.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"

using namespace eng;
using nlohmann::json;

namespace {

// Stands in for the graphics upload: it ignores the pixels and hands out 1, 2, 3 and so on, so
// atlases load without a graphics device and no two uploads to one sink share a number.
struct CountingSink : TextureSink {
    uint32_t next = 1;
    uint32_t upload(const Bitmap&, bool) override { return next++; }
};

// Turns an expected failure into a string to compare: the path of the DataError that `fn` throws.
// A run without a throw gives "(no error)", which stays distinct from an error whose path is
// empty. Exceptions of other types pass through and fail the test.
std::string dataErrorPath(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const DataError& e) {
        return e.path();
    }
    return "(no error)";
}

}  // namespace

TEST(PackRects, PlacesEveryRectangleApartAndInsideItsPage) {
    std::vector<PackSize> sizes;
    // The sizes vary but are the same on each run: widths stay within 20 to 109 and heights within
    // 15 to 134. For example i = 3 gives 20 + 111 % 90 = 41 by 15 + 159 % 120 = 54.
    for (int i = 0; i < 60; ++i) sizes.push_back({20 + (i * 37) % 90, 15 + (i * 53) % 120});
    const int pad = 2;
    PackResult r = packRects(sizes, 512, pad);
    ASSERT_EQ(r.rects.size(), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        // The padding must also be free between a rectangle and all four edges of its page, not
        // just between neighbours.
        const auto& a = r.rects[i];
        const auto& page = r.pages[size_t(a.page)];
        EXPECT_GE(a.x, pad);
        EXPECT_GE(a.y, pad);
        EXPECT_LE(a.x + sizes[i].w + pad, page.width);
        EXPECT_LE(a.y + sizes[i].h + pad, page.height);
        for (size_t j = i + 1; j < sizes.size(); ++j) {
            const auto& b = r.rects[j];
            // Coordinates are relative to a page, so rectangles on different pages may have equal
            // positions.
            if (a.page != b.page) continue;
            // Two rectangles are apart if a gap of at least `pad` separates them along one axis;
            // they may overlap along the other. With a.x = 2, a width of 20 and a pad of 2, a
            // right-hand neighbour starts at 24 or later.
            bool apart = a.x + sizes[i].w + pad <= b.x || b.x + sizes[j].w + pad <= a.x ||
                         a.y + sizes[i].h + pad <= b.y || b.y + sizes[j].h + pad <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    // Too much for one page: more pages, none above the limit.
    std::vector<PackSize> big(12, PackSize{200, 200});
    // Two squares across take 2 + 200 + 2 + 200 + 2 = 406 pixels and a third would need 608, so a
    // page of 512 holds at most four and twelve squares need at least three pages.
    PackResult many = packRects(big, 512, pad);
    EXPECT_GT(many.pages.size(), 1u);
    for (auto& p : many.pages) EXPECT_LE(std::max(p.width, p.height), 512);
    // A picture larger than a page is refused, naming the operation.
    std::vector<PackSize> huge{{600, 10}};
    // The width alone is enough to refuse it: 600 is over 512 although the height of 10 would fit.
    EXPECT_THROW(packRects(huge, 512, pad), Error);
}

TEST(SpriteManifest, ReadsSpritesAndNamesTheFieldOfEachError) {
    // "b" is written before "a" on purpose: nlohmann::json keeps object keys sorted, so the checks
    // below find "a" at index 0. "b" also leaves out its atlas, to show the default "main".
    json good = json::parse(R"({"rasterScale": 2, "sprites": {
        "b": {"source": "b.svg", "pivot": [0.5, 0], "pixelsPerUnit": 50},
        "a": {"source": "a.svg", "atlas": "ui"}}})");
    SpriteManifest m = parseSpriteManifest(good, "sprites.json");
    ASSERT_EQ(m.sprites.size(), 2u);
    EXPECT_EQ(m.sprites[0].name, "a");
    EXPECT_EQ(m.sprites[0].atlas, "ui");
    EXPECT_EQ(m.sprites[1].atlas, "main");
    EXPECT_EQ(m.sprites[1].pivot, (Vec2{0.5f, 0}));

    // Each text has one mistake, and the path leads to the field at fault. An unknown key such as
    // "colour" is an error of its own, while the misspelt "sprite" is reported as the required
    // "/sprites" being absent.
    struct Case {
        const char* text;
        const char* path;
    } cases[] = {
        {R"({"sprites": {"a": {}}})", "/sprites/a/source"},
        {R"({"sprites": {"a": {"source": "a.svg", "pivot": [1]}}})", "/sprites/a/pivot"},
        {R"({"sprites": {"a": {"source": "a.svg", "pixelsPerUnit": 0}}})",
         "/sprites/a/pixelsPerUnit"},
        {R"({"sprites": {"a": {"source": "a.svg", "colour": 1}}})", "/sprites/a/colour"},
        {R"({"rasterScale": -1, "sprites": {}})", "/rasterScale"},
        {R"({"sprite": {}})", "/sprites"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dataErrorPath([&] { parseSpriteManifest(json::parse(c.text), "sprites.json"); }),
                  c.path);
}

TEST(AtlasIndex, RoundTripsAndRejectsRectanglesOutsideThePage) {
    AtlasIndex idx;
    idx.pages.push_back({"k_0.png", 64, 32});
    idx.sprites.push_back({"carrot", 0, 2, 3, 10, 20, {0.5f, 0.25f}, 200});
    // Goes through the JSON form and back, so writer and reader must agree on the field names and
    // the order of the rectangle's numbers.
    AtlasIndex back = parseAtlasIndex(atlasIndexToJson(idx), "k.json");
    ASSERT_EQ(back.sprites.size(), 1u);
    EXPECT_EQ(back.sprites[0].h, 20);
    EXPECT_EQ(back.sprites[0].pivot, (Vec2{0.5f, 0.25f}));

    json bad = atlasIndexToJson(idx);
    // The page is 64 wide, and 60 + 10 = 70 runs past its right edge although the left edge is
    // inside.
    bad["sprites"]["carrot"]["rect"] = {60, 0, 10, 10};
    EXPECT_EQ(dataErrorPath([&] { parseAtlasIndex(bad, "k.json"); }), "/sprites/carrot/rect");
    bad = atlasIndexToJson(idx);
    // The index has a single page, so 0 is the only valid page number.
    bad["sprites"]["carrot"]["page"] = 3;
    EXPECT_EQ(dataErrorPath([&] { parseAtlasIndex(bad, "k.json"); }), "/sprites/carrot/page");
}

TEST(SpriteLibrary, LoadsTheBuiltAtlasesWithSizesPivotsAndAlpha) {
    SpriteLibrary lib;
    CountingSink sink;
    // Reads the atlases made by the content build, so that build has to run before this test. Both
    // go into one library, and `find` needs only the sprite's name.
    std::string dir = RenderSystem::builtContentDir() + "/atlases/";
    lib.loadAtlas(dir + "kitchen.json", sink);
    lib.loadAtlas(dir + "ui.json", sink);
    const Sprite* carrot = lib.find("carrot");
    ASSERT_NE(carrot, nullptr);
    // 320 x 110 source pixels at 100 per unit.
    EXPECT_NEAR(carrot->worldSize().x, 3.2f, 1e-3f);
    EXPECT_NEAR(carrot->worldSize().y, 1.1f, 1e-3f);
    const Sprite* hand = lib.find("clock_hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_NEAR(hand->pivot.y, 0.1667f, 1e-4f);
    // The round button is opaque in its middle and clear in its corners.
    const Sprite* button = lib.find("button_round");
    ASSERT_NE(button, nullptr);
    EXPECT_GT(button->alphaAt({0.5f, 0.5f}), 0.9f);
    EXPECT_LT(button->alphaAt({0.02f, 0.98f}), 0.1f);
    EXPECT_EQ(lib.find("nothing"), nullptr);
}

TEST(SpriteLibrary, PagesAreDecodedOnlyWhenAskedForOnceEach) {
    namespace fs = std::filesystem;
    fs::path dir = ::test::uniqueTempPath("kc_atlas_lazy");
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Two pages: the left half of page 0 is opaque; page 1 is clear.
    Bitmap a(8, 4), b(4, 4);
    // Only the alpha byte of columns 0 to 3 is set; the colours play no part in the hit tests
    // below.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) a.at(x, y)[3] = 255;
    writePng((dir / "p_0.png").string(), a);
    writePng((dir / "p_1.png").string(), b);
    AtlasIndex idx;
    idx.pages = {{"p_0.png", 8, 4}, {"p_1.png", 4, 4}};
    idx.sprites = {{"left", 0, 0, 0, 8, 4, {0.5f, 0.5f}, 100}, {"clear", 1, 0, 0, 4, 4, {}, 100}};
    std::ofstream(dir / "a.json") << atlasIndexToJson(idx).dump();
    SpriteLibrary lib;
    CountingSink sink;
    lib.loadAtlas((dir / "a.json").string(), sink);
    // Loading queues both pages undecoded. `takePending` then removes one from the queue by its
    // texture number, and the page it returns can still be decoded.
    EXPECT_EQ(lib.pendingPages(), 2u);
    const Sprite* left = lib.find("left");
    ASSERT_NE(left, nullptr);
    AtlasPage* page = lib.takePending(left->texture);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(lib.takePending(left->texture), nullptr);  // handed out once
    EXPECT_EQ(lib.pendingPages(), 1u);
    Bitmap pixels = decodeAtlasPage(*page);
    EXPECT_EQ(pixels.width, 8);
    // Hit tests read the alpha of a page that was never drawn.
    EXPECT_GT(left->alphaAt({0.1f, 0.5f}), 0.9f);
    // Positions are fractions of the sprite: 0.9 of 8 columns is 7.2, in the clear right half,
    // while 0.1 is 0.8, in the opaque left half.
    EXPECT_LT(left->alphaAt({0.9f, 0.5f}), 0.1f);
    // Page 1 is still in the queue here, so its alpha has to be read without anyone having taken
    // the page.
    EXPECT_LT(lib.find("clear")->alphaAt({0.5f, 0.5f}), 0.1f);
    // A page spoilt after loading: the hit test falls back to opaque, drawing to a DataError.
    SpriteLibrary again;
    // A fresh library has read no alpha yet. It must load before the file is spoilt, since loading
    // an atlas with a broken page throws.
    again.loadAtlas((dir / "a.json").string(), sink);
    // The temporary stream closes at the end of the statement, so the new contents are on disk
    // before the next line reads them.
    std::ofstream(dir / "p_0.png", std::ios::trunc) << "spoilt";
    // This spot was clear in the intact picture, so an alpha of 1 can only come from the fallback.
    EXPECT_FLOAT_EQ(again.find("left")->alphaAt({0.9f, 0.5f}), 1.0f);
    EXPECT_THROW((void)decodeAtlasPage(*again.find("left")->page), DataError);
}

TEST(Bitmap, PngsDecodePremultipliedAndShrunkByAveragingBlocks) {
    namespace fs = std::filesystem;
    // 4x2: an opaque red block, a half-clear white block with one clear pixel.
    Bitmap img(4, 2);
    const uint8_t px[8][4] = {{255, 0, 0, 255},     {255, 0, 0, 255},    {255, 255, 255, 128},
                              {255, 255, 255, 0},   {255, 0, 0, 255},    {200, 0, 0, 255},
                              {255, 255, 255, 128}, {255, 255, 255, 128}};
    // The table runs row by row: entry 5, the darker red, lands at x = 1, y = 1.
    for (int i = 0; i < 8; ++i) std::copy_n(px[i], 4, img.at(i % 4, i / 4));
    fs::path file = ::test::uniqueTempPath("kc_shrink.png");
    ASSERT_TRUE(writePng(file.string(), img));
    const std::string bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // Points into `bytes`, which therefore has to outlive every decode below.
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());

    Bitmap whole = decodePremultiplied(data, bytes.size(), 1, "kc_shrink.png");
    Bitmap expected = img;
    premultiplyAlpha(expected);
    EXPECT_EQ(whole.pixels, expected.pixels);

    Bitmap half = decodePremultiplied(data, bytes.size(), 2, "kc_shrink.png");
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 1);
    // Fixes the order of the steps: premultiply first, then average.
    EXPECT_EQ(half.pixels, shrinkBitmap(expected, 2).pixels);
    // Means of premultiplied pixels: a clear pixel darkens nothing, it only thins the block.
    const uint8_t want[2][4] = {{241, 0, 0, 255}, {96, 96, 96, 96}};
    for (int x = 0; x < 2; ++x)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(half.at(x, 0)[c], want[x][c], 1) << x << c;
    // A block cut by the edge averages what it has.
    EXPECT_EQ(shrinkBitmap(expected, 4).pixels.size(), 4u);

    // The cuts leave a PNG's signature alone, its signature and header without picture data, and
    // half of the file. None may come back as a partly filled bitmap.
    for (size_t cut : {size_t(8), size_t(33), bytes.size() / 2})
        EXPECT_THROW((void)decodePremultiplied(data, cut, 2, "kc_shrink.png"), DataError) << cut;
}

TEST(SpriteLibrary, MissingOrBrokenPagesAreDataErrorsNamingTheFile) {
    namespace fs = std::filesystem;
    fs::path dir = ::test::uniqueTempPath("kc_atlas_test");
    fs::remove_all(dir);
    fs::create_directories(dir);
    AtlasIndex idx;
    idx.pages.push_back({"page_0.png", 4, 4});
    idx.sprites.push_back({"dot", 0, 0, 0, 4, 4, {0.5f, 0.5f}, 100});
    std::ofstream(dir / "a.json") << atlasIndexToJson(idx).dump();
    SpriteLibrary lib;
    CountingSink sink;
    try {
        lib.loadAtlas((dir / "a.json").string(), sink);
        FAIL() << "a missing page must fail";
    } catch (const DataError& e) {
        // The error has to name the page's file and not the index that refers to it.
        EXPECT_NE(e.file().find("page_0.png"), std::string::npos);
    }
    std::ofstream(dir / "page_0.png") << "not a png";
    EXPECT_THROW(lib.loadAtlas((dir / "a.json").string(), sink), DataError);
    // A page of another size than the index says.
    writePng((dir / "page_0.png").string(), Bitmap(8, 8));
    EXPECT_EQ(dataErrorPath([&] { lib.loadAtlas((dir / "a.json").string(), sink); }), "/pages/0");
    // The editor's placeholder stands in for a missing name; outside the editor there is none.
    EXPECT_EQ(lib.findOrPlaceholder("dot", false, sink), nullptr);
    // The index on disk does list "dot", but each load above threw, so the library holds no such
    // sprite and the name counts as missing.
    const Sprite* ph = lib.findOrPlaceholder("dot", true, sink);
    ASSERT_NE(ph, nullptr);
    EXPECT_TRUE(ph->placeholder);
}

TEST(AtlasIndex, PageNamesThatAreNoFileBesideTheIndexAndNumbersBeyondTheirTypeAreDataErrors) {
    AtlasIndex idx;
    idx.pages.push_back({"k_0.png", 64, 32});
    idx.sprites.push_back({"carrot", 0, 2, 3, 10, 20, {0.5f, 0.25f}, 200});
    // Each entry spoils one field of a valid index. The name with a zero byte needs its explicit
    // length of 10, or the string would end early as the valid "k_0.png". The page number
    // 4294967296 is 2^32, which would wrap to the valid page 0 if cut to 32 bits.
    const std::pair<std::function<void(json&)>, const char*> cases[] = {
        {[](json& j) { j["pages"][0]["file"] = ""; }, "/pages/0/file"},
        {[](json& j) { j["pages"][0]["file"] = "."; }, "/pages/0/file"},
        {[](json& j) { j["pages"][0]["file"] = ".."; }, "/pages/0/file"},
        {[](json& j) { j["pages"][0]["file"] = "../k_0.png"; }, "/pages/0/file"},
        {[](json& j) { j["pages"][0]["file"] = std::string("k_0.png\0.x", 10); }, "/pages/0/file"},
        {[](json& j) { j["pages"][0]["width"] = 4294967360ll; }, "/pages/0/width"},  // wraps to 64
        {[](json& j) { j["sprites"]["carrot"]["page"] = 4294967296ll; }, "/sprites/carrot/page"},
        {[](json& j) {
             // The width is the largest 32-bit int, so adding x = 2 in that type would overflow;
             // the range check must not depend on such a sum.
             j["sprites"]["carrot"]["rect"] = {2, 3, 2147483647, 20};
         },
         "/sprites/carrot/rect"},
        {[](json& j) { j["sprites"]["carrot"]["pixelsPerUnit"] = 1e300; },
         "/sprites/carrot/pixelsPerUnit"},
        {[](json& j) {
             // 1e300 is a finite double but far beyond the range of a float, so it has to be
             // refused before it is narrowed.
             j["sprites"]["carrot"]["pivot"] = {1e300, 0};
         },
         "/sprites/carrot/pivot"},
    };
    for (const auto& [change, path] : cases) {
        SCOPED_TRACE(path);
        // Starts from an unspoilt copy each time, so that one case's change can't cause the next
        // one's error.
        json bad = atlasIndexToJson(idx);
        change(bad);
        EXPECT_EQ(dataErrorPath([&] { parseAtlasIndex(bad, "k.json"); }), path);
    }
}

TEST(SpriteLibrary, AFolderOrACorruptPictureIsADataErrorNeverACrash) {
    namespace fs = std::filesystem;
    fs::path dir = ::test::uniqueTempPath("kc_atlas_corrupt");
    fs::remove_all(dir);
    // A directory with a picture's name: the path exists but can't be read as a file.
    fs::create_directories(dir / "folder.png");
    // The empty path is that of a DataError about a whole file; had nothing been thrown, the
    // result would be "(no error)".
    EXPECT_EQ(dataErrorPath([&] { (void)loadBitmap((dir / "folder.png").string()); }), "");
    // Cut and flipped copies of a built page: every one decodes or is a DataError.
    std::string page = RenderSystem::builtContentDir() + "/atlases/cursors_0.png";
    std::ifstream in(page, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 100u);
    int errors = 0;
    // Accepts either outcome, a decoded picture or a DataError naming the file, and counts the
    // errors. Another exception type would escape and fail the test.
    auto tryDecode = [&](const std::vector<uint8_t>& b, size_t n) {
        try {
            (void)decodeBitmap(b.data(), n, "page.png");
        } catch (const DataError& e) {
            ++errors;
            EXPECT_EQ(e.file(), "page.png");
        }
    };
    // The step grows with the position: cuts of 0 to 8 bytes are all tried, then 10, 12, 14, 16,
    // 19 and so on, so the start of the file is covered most densely.
    for (size_t cut = 0; cut < bytes.size(); cut += 1 + cut / 8) tryDecode(bytes, cut);
    // Spreads at most 200 positions over the file: 10000 bytes would give a step of 51 and 197
    // positions.
    for (size_t at = 0; at < bytes.size(); at += 1 + bytes.size() / 200) {
        auto flipped = bytes;
        // Inverts all eight bits, so the byte is sure to change; working on a fresh copy keeps it
        // to one damaged byte at a time.
        flipped[at] ^= 0xff;
        tryDecode(flipped, flipped.size());
    }
    // Guards against a decoder that quietly accepts damaged data. Not every copy has to fail,
    // hence a lower bound and not an exact count.
    EXPECT_GT(errors, 50);
    fs::remove_all(dir);
}
