// kc_atlas: packs the rasterised art into atlas pages.
//
//   kc_atlas --manifest content/art/sprites.json --pictures <dir of PNGs> --out <dir>
//            [--max-size 2048] [--padding 2]
//
// Writes <atlas>_<page>.png and <atlas>.json for every atlas the manifest names, and
// atlases.json listing the indexes. A sprite whose picture is missing or broken stops the
// build with a message naming the manifest entry and the file.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/render/atlas.h"
#include "engine/render/bitmap.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// Exit code 2 marks a wrong command line. Failures while loading, packing or writing end with 1
// instead.
int usage() {
    std::fprintf(stderr,
                 "usage: kc_atlas --manifest FILE --pictures DIR --out DIR [--max-size N] "
                 "[--padding N]\n");
    return 2;
}

// Only the stem of the source is kept, so the pictures folder is flat: with dir "out",
// "ui/coin.svg" becomes "out/coin.png". Sources in different folders that share a stem read the
// same picture.
std::string pictureFor(const SpriteSource& s, const std::string& dir) {
    fs::path src(s.source);
    return (fs::path(dir) / (src.stem().string() + ".png")).string();
}

}  // namespace

int main(int argc, char** argv) {
    std::string manifestFile, pictures, out;
    int maxSize = 2048, padding = 2;
    for (int i = 1; i < argc; ++i) {
        // Steps past the value only when there is one. An option at the end of the line gets null,
        // its branch fails, no later name matches, and the chain ends in usage().
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (!std::strcmp(argv[i], "--manifest") && (v = next()))
            manifestFile = v;
        else if (!std::strcmp(argv[i], "--pictures") && (v = next()))
            pictures = v;
        else if (!std::strcmp(argv[i], "--out") && (v = next()))
            out = v;
        else if (!std::strcmp(argv[i], "--max-size") && (v = next()))
            maxSize = std::atoi(v);
        else if (!std::strcmp(argv[i], "--padding") && (v = next()))
            padding = std::atoi(v);
        else
            return usage();
    }
    // atoi gives 0 for text that is not a number, so "--max-size abc" is caught here by the lower
    // bound of 16.
    if (manifestFile.empty() || pictures.empty() || out.empty() || maxSize < 16 || padding < 0)
        return usage();

    try {
        SpriteManifest manifest = loadSpriteManifest(manifestFile);
        // The pointers point into manifest.sprites, so that vector must not grow or be reordered
        // while the map is in use. Being a map, it also writes the atlases in name order, whatever
        // their order in the manifest.
        std::map<std::string, std::vector<const SpriteSource*>> byAtlas;
        for (const SpriteSource& s : manifest.sprites) byAtlas[s.atlas].push_back(&s);

        fs::create_directories(out);
        // Made an array explicitly, because a default json value with nothing pushed would be
        // written as null instead of [].
        nlohmann::json list = nlohmann::json::array();
        size_t spriteCount = 0;
        for (auto& [atlas, sources] : byAtlas) {
            // sources, images, sizes and packed.rects are parallel: index i means the same sprite
            // in each. Nothing may be skipped or sorted in one of them alone.
            std::vector<Bitmap> images;
            std::vector<PackSize> sizes;
            for (const SpriteSource* s : sources) {
                std::string file = pictureFor(*s, pictures);
                try {
                    images.push_back(loadBitmap(file));
                } catch (const DataError& e) {
                    // Wrapped again so that the message names the manifest entry as well as the
                    // file. The inner error's own text is kept in the brackets.
                    throw DataError(manifestFile, "/sprites/" + s->name + "/source",
                                    "the picture " + s->source + ", rasterised as " + file + " (" +
                                        e.expected() + ")");
                }
                sizes.push_back({images.back().width, images.back().height});
            }
            PackResult packed = packRects(sizes, maxSize, padding);
            std::vector<Bitmap> pages;
            for (auto& p : packed.pages) pages.emplace_back(p.width, p.height);
            AtlasIndex index;
            for (size_t i = 0; i < sources.size(); ++i) {
                const PackedRect& r = packed.rects[i];
                // Must come before extrudeEdges, which is given only the page and the rectangle
                // and so needs the sprite's pixels already there. Each sprite fills half the gap:
                // padding 2 gives 1 pixel a side, and padding 3 also gives 1.
                blit(images[i], pages[size_t(r.page)], r.x, r.y);
                // Edge pixels repeated into the gap keep filtering from bleeding.
                extrudeEdges(pages[size_t(r.page)], r.x, r.y, images[i].width, images[i].height,
                             padding / 2);
                AtlasSprite a;
                a.name = sources[i]->name;
                a.page = r.page;
                a.x = r.x;
                a.y = r.y;
                a.w = images[i].width;
                a.h = images[i].height;
                a.pivot = sources[i]->pivot;
                // A sprite's own raster scale wins over the manifest's when it is above 0.
                // Rasterising at scale 2 doubles the pixels, so 100 pixels per unit becomes 200
                // and the sprite keeps its size in units.
                float scale =
                    sources[i]->rasterScale > 0 ? sources[i]->rasterScale : manifest.rasterScale;
                a.pixelsPerUnit = sources[i]->pixelsPerUnit * scale;
                index.sprites.push_back(a);
            }
            for (size_t p = 0; p < pages.size(); ++p) {
                std::string name = atlas + "_" + std::to_string(p) + ".png";
                if (!writePng((fs::path(out) / name).string(), pages[p])) return 1;
                // Pages are added in the order of p, because a.page is an index into this list.
                index.pages.push_back({name, pages[p].width, pages[p].height});
            }
            std::ofstream(fs::path(out) / (atlas + ".json"))
                << atlasIndexToJson(index).dump(1) << "\n";
            // The name is relative to the output folder, so atlases.json and the indexes have to
            // stay together.
            list.push_back(atlas + ".json");
            spriteCount += sources.size();
        }
        // The list is written last: the build uses it as the sign that the atlases are done.
        std::ofstream(fs::path(out) / "atlases.json")
            << nlohmann::json{{"atlases", list}}.dump(1) << "\n";
        std::printf("kc_atlas: %zu sprites in %zu atlases\n", spriteCount, byAtlas.size());
    } catch (const Error& e) {
        std::fprintf(stderr, "kc_atlas: %s\n", e.what());
        return 1;
    }
    return 0;
}
