// Sprites: a rectangle of an atlas page with its pivot and pixels per unit, and the quad
// that draws one. The SpriteLibrary loads atlas pages and finds sprites by name.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/atlas.h"
#include "engine/render/bitmap.h"
#include "engine/render/draw_list.h"

namespace eng {

/// A picture of an atlas page. Owned by the SpriteLibrary; pointers to it stay valid for
/// the library's lifetime.
struct Sprite {
    std::string name;
    uint32_t texture = 0;                  ///< renderer texture id of its page
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  ///< page fractions; v0 is the picture's top
    Vec2 sizePixels{1, 1};                 ///< page pixels
    Vec2 pivot{0.5f, 0.5f};                ///< 0..1 from the bottom-left corner
    float pixelsPerUnit = 100;             ///< page pixels per world unit
    /// Alpha of the page (row 0 at the top), kept for hit tests; shared by the page's sprites.
    std::shared_ptr<const std::vector<uint8_t>> pageAlpha;
    int pageWidth = 1, pageHeight = 1;
    int x = 0, y = 0;      ///< top-left corner on the page, pixels
    std::string pageFile;  ///< the page's PNG, for copies of the picture (cursors)
    bool placeholder = false;

    /// Size in world units.
    Vec2 worldSize() const { return sizePixels / pixelsPerUnit; }
    /// Alpha 0..1 at a point given as 0..1 of the picture (from its bottom-left corner);
    /// 1 when no alpha was kept.
    float alphaAt(Vec2 fraction) const;
};

/// Corners of a sprite drawn with an object's 2D placement: local -> world is
/// `m` (column-major 4x4, only x, y used). Flip mirrors about the pivot. Writes four vertices
/// in the order bottom-left, bottom-right, top-right, top-left.
void writeSpriteQuad(std::span<Vertex> out, const Sprite& sprite, const Mat4& m, uint32_t rgba,
                     bool flipX, bool flipY);

/// Uploads pages to the renderer; the library needs only this much of it.
class TextureSink {
public:
    virtual ~TextureSink() = default;
    virtual uint32_t upload(const Bitmap& premultiplied, bool smooth) = 0;
};

/// An atlas read and decoded, not yet uploaded. Made on any thread; errors are kept and
/// raised by SpriteLibrary::add on the thread that uploads.
struct DecodedAtlas {
    std::string indexFile;
    std::string error;  ///< what DataError said, if reading failed
    std::string errorFile, errorPath, errorExpected;
    std::vector<AtlasSprite> sprites;
    struct Page {
        std::string file;
        Bitmap pixels;  ///< premultiplied
        std::shared_ptr<std::vector<uint8_t>> alpha;
    };
    std::vector<Page> pages;
};
/// Reads an atlas index and decodes its pages (in parallel). Never throws.
DecodedAtlas decodeAtlas(const std::string& indexFile);

class SpriteLibrary {
public:
    /// Loads an atlas index (<dir>/<name>.json) and its pages. Throws DataError naming the
    /// file for a missing or broken index or page.
    void loadAtlas(const std::string& indexFile, TextureSink& sink);
    /// Uploads a decoded atlas and adds its sprites; throws its DataError if it had one.
    void add(DecodedAtlas& atlas, TextureSink& sink);
    /// Adds one picture as a sprite of its own page (tests, tools, generated pictures).
    const Sprite& addImage(const std::string& name, const Bitmap& straightAlpha, Vec2 pivot,
                           float pixelsPerUnit, TextureSink& sink);

    /// The sprite, or nullptr.
    const Sprite* find(std::string_view name) const;
    /// The sprite; in editor mode a missing name gives the checkered placeholder (and one
    /// warning), otherwise nullptr.
    const Sprite* findOrPlaceholder(std::string_view name, bool editorMode, TextureSink& sink);
    size_t size() const { return sprites_.size(); }
    std::vector<std::string> names() const;

private:
    std::unordered_map<std::string, std::unique_ptr<Sprite>> sprites_;
    std::unique_ptr<Sprite> placeholder_;
};

}  // namespace eng
