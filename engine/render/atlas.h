// Atlases: packing pictures into pages (stb_rect_pack), the sprite manifest that names each
// picture's source, pivot and pixels per unit, and the index written beside each atlas page.
// Used by the build's atlas tool and by the run-time sprite library. No GL.
//
// Files:
// - content/art/sprites.json, the manifest:
//     {"rasterScale": 2, "defaultAtlas": "main",
//      "sprites": {"carrot": {"source": "carrot.svg", "atlas": "kitchen",
//                             "pivot": [0.5, 0.5], "pixelsPerUnit": 100,
//                             "rasterScale": 2}}}
//   pixelsPerUnit counts source (SVG) pixels per world unit; pivot is 0..1 from the
//   picture's bottom-left corner.
// - <atlas>.json beside <atlas>_<page>.png, the index:
//     {"pages": [{"file": "kitchen_0.png", "width": 1024, "height": 512}],
//      "sprites": {"carrot": {"page": 0, "rect": [x, y, w, h], "pivot": [0.5, 0.5],
//                             "pixelsPerUnit": 200}}}
//   rect is in page pixels from the top-left corner; pixelsPerUnit counts page pixels.
#pragma once

#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace eng {

struct PackSize {
    int w = 0, h = 0;
};
struct PackedRect {
    int page = 0, x = 0, y = 0;
};
struct PackResult {
    struct Page {
        int width = 0, height = 0;
    };
    std::vector<Page> pages;
    std::vector<PackedRect> rects;  ///< one per input, in input order
};

/// Packs rectangles into as few pages of at most `maxSize` pixels as it can, `padding`
/// pixels apart and from the page edges; pages are then trimmed to what they hold
/// (multiples of 4 pixels). Throws Error naming the operation when a
/// rectangle cannot fit a page at all.
PackResult packRects(std::span<const PackSize> sizes, int maxSize, int padding);

struct SpriteSource {
    std::string name;
    std::string source;  ///< file name under content/art/
    std::string atlas;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;  ///< source pixels per world unit
    /// Page pixels per source pixel for this picture; 0 takes the manifest's. Large
    /// backdrops use less so they fit a page.
    float rasterScale = 0;
};

struct SpriteManifest {
    float rasterScale = 2;  ///< page pixels per source pixel
    std::string defaultAtlas = "main";
    std::vector<SpriteSource> sprites;  ///< sorted by name
};

/// Reads the manifest; throws DataError naming the file, the path and what was expected.
SpriteManifest parseSpriteManifest(const nlohmann::json& j, const std::string& file);
SpriteManifest loadSpriteManifest(const std::string& file);

struct AtlasSprite {
    std::string name;
    int page = 0;
    int x = 0, y = 0, w = 0, h = 0;  ///< page pixels, from the top-left corner
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 200;  ///< page pixels per world unit
};

struct AtlasIndex {
    struct Page {
        std::string file;
        int width = 0, height = 0;
    };
    std::vector<Page> pages;
    std::vector<AtlasSprite> sprites;
};

AtlasIndex parseAtlasIndex(const nlohmann::json& j, const std::string& file);
/// Reads an index; throws DataError naming the file, the path and what was expected.
AtlasIndex loadAtlasIndex(const std::string& file);
nlohmann::json atlasIndexToJson(const AtlasIndex& index);

}  // namespace eng
