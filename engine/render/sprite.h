// Sprites: a rectangle of an atlas page with its pivot and pixels per unit, and the quad
// that draws one. The SpriteLibrary reads atlas indexes, finds sprites by name and hands
// out the pages still to decode.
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

/// A page of a loaded atlas. Its PNG is read only when the page is first drawn (pixels, then
/// freed) or hit-tested (its alpha plane, kept), so a run that draws nothing decodes nothing.
struct AtlasPage {
    std::string file;       ///< the page's PNG
    std::string indexFile;  ///< the index that lists it, for errors
    int number = 0;         ///< its place in the index's pages
    int width = 1, height = 1;
    uint32_t texture = 0;  ///< renderer id, reserved at load and filled on first draw
    bool drawn = false;    ///< its pixels went to the texture (or failed, logged once)
    /// Its texture holds every `shrink` x `shrink` block of the page as one texel (1: full
    /// size); 0 while it holds no pixels.
    int shrink = 0;

    /// The page's alpha, row 0 at the top; read on first use. Null when it cannot be read
    /// (logged once), or for pages made in memory without one.
    const std::vector<uint8_t>* alpha();
    std::shared_ptr<const std::vector<uint8_t>> alpha_;
    bool alphaTried_ = false;
};

/// Decodes a page's PNG as premultiplied RGBA, checked against the size its index gives,
/// shrunk by `shrink` (see decodePremultiplied). Throws DataError naming the picture, or
/// the index entry when the size differs.
Bitmap decodeAtlasPage(const AtlasPage& page, int shrink = 1);

/// A picture of an atlas page. Owned by the SpriteLibrary; pointers to it stay valid for
/// the library's lifetime.
struct Sprite {
    std::string name;
    uint32_t texture = 0;                  ///< renderer texture id of its page
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  ///< page fractions; v0 is the picture's top
    Vec2 sizePixels{1, 1};                 ///< page pixels
    Vec2 pivot{0.5f, 0.5f};                ///< 0..1 from the bottom-left corner
    float pixelsPerUnit = 100;             ///< page pixels per world unit
    /// The page it sits on (shared by the page's sprites); null for the placeholder.
    std::shared_ptr<AtlasPage> page;
    int x = 0, y = 0;      ///< top-left corner on the page, pixels
    std::string pageFile;  ///< the page's PNG, for copies of the picture (cursors)
    bool placeholder = false;

    /// Size in world units.
    Vec2 worldSize() const { return sizePixels / pixelsPerUnit; }
    /// Alpha 0..1 at a point given as 0..1 of the picture (from its bottom-left corner);
    /// 1 when the page has no alpha to read.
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

class SpriteLibrary {
public:
    /// Reads an atlas index (<dir>/<name>.json) and adds its sprites; each page gets a
    /// texture id now and its pixels when first drawn (takePending). Throws DataError naming
    /// the file for a missing or broken index, or a page that is missing, no PNG or of
    /// another size than the index says (read from the PNG's header alone).
    void loadAtlas(const std::string& indexFile, TextureSink& sink);
    /// Adds one picture as a sprite of its own page (tests, tools, generated pictures).
    const Sprite& addImage(const std::string& name, const Bitmap& straightAlpha, Vec2 pivot,
                           float pixelsPerUnit, TextureSink& sink);
    /// The page of texture `id` if its pixels have not been asked for yet, and marks it
    /// asked for; nullptr otherwise (already drawn, or no atlas page).
    AtlasPage* takePending(uint32_t texture);
    /// Pages whose pixels were never asked for.
    size_t pendingPages() const { return pending_.size(); }
    /// The atlas page of texture `id`, or nullptr (a picture added in memory, the glyphs).
    AtlasPage* pageOf(uint32_t texture) const;
    /// Atlas pages whose pixels were asked for.
    std::vector<AtlasPage*> drawnPages() const;
    /// Makes a drawn page pending again (its texture's pixels were given back): the next
    /// frame that draws it decodes it again.
    void release(AtlasPage& page);

    /// The sprite, or nullptr.
    const Sprite* find(std::string_view name) const;
    /// The sprite; in editor mode a missing name gives the checkered placeholder (and one
    /// warning), otherwise nullptr.
    const Sprite* findOrPlaceholder(std::string_view name, bool editorMode, TextureSink& sink);
    size_t size() const { return sprites_.size(); }
    std::vector<std::string> names() const;

private:
    std::unordered_map<std::string, std::unique_ptr<Sprite>> sprites_;
    std::unordered_map<uint32_t, std::shared_ptr<AtlasPage>> pending_;
    std::unordered_map<uint32_t, std::shared_ptr<AtlasPage>> pages_;  // every atlas page
    std::unique_ptr<Sprite> placeholder_;
};

}  // namespace eng
