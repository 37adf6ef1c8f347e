/*
 * Turns atlas pages into named sprites, and sprites into textured quads and hit-test alpha.
 * Loading an atlas reads the page sizes and gives each page a texture of one clear pixel; the page
 * then waits in pending_ until takePending hands it out for decoding, and release can put it back
 * there. pages_ holds on to atlas pages after they leave pending_, so lookups by texture id still
 * find them. The alpha plane is read apart from the texture's pixels, on the first hit test that
 * needs it.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/render/atlas.h"

namespace eng {

// The first call for a page may decode its whole PNG through AtlasPage::alpha. The picture must be
// at least one pixel in each direction, since std::clamp needs an upper bound that is not below
// the lower one.
float Sprite::alphaAt(Vec2 f) const {
    const std::vector<uint8_t>* alpha = page ? page->alpha() : nullptr;
    if (!alpha) return 1;
    const int pw = page->width, ph = page->height;
    // The far edge belongs to the last column: for a picture 10 pixels wide at x = 20, f.x = 1
    // gives 10, clamped to 9, so column 29.
    int px = x + std::clamp(int(std::floor(f.x * sizePixels.x)), 0, int(sizePixels.x) - 1);
    // f.y counts up from the bottom while alpha rows count down from the top, hence 1 - f.y.
    int py = y + std::clamp(int(std::floor((1 - f.y) * sizePixels.y)), 0, int(sizePixels.y) - 1);
    // Keeps the index inside the plane even if the sprite's rectangle reaches past the page.
    px = std::clamp(px, 0, pw - 1);
    py = std::clamp(py, 0, ph - 1);
    return (*alpha)[size_t(py) * pw + px] / 255.0f;
}

// `out` must have room for four vertices. The pivot is the local origin, so negating a coordinate
// is all a flip takes; a single flip also reverses the winding of the quad.
void writeSpriteQuad(std::span<Vertex> out, const Sprite& s, const Mat4& m, uint32_t rgba,
                     bool flipX, bool flipY) {
    Vec2 size = s.worldSize();
    // With pivot.x = 0.25 and a width of 4 the quad runs from -1 to 3; flipped, the same corners
    // land at 1 and -3.
    float x0 = -s.pivot.x * size.x, x1 = x0 + size.x;
    float y0 = -s.pivot.y * size.y, y1 = y0 + size.y;
    // Flipping mirrors the corners about the pivot; each keeps its texture corner.
    float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
    const Vec2 corners[4] = {
        {x0 * fx, y0 * fy}, {x1 * fx, y0 * fy}, {x1 * fx, y1 * fy}, {x0 * fx, y1 * fy}};
    const float us[4] = {s.u0, s.u1, s.u1, s.u0};
    // The two bottom corners come first and take v1, because v grows downwards on the page.
    const float vs[4] = {s.v1, s.v1, s.v0, s.v0};
    for (int i = 0; i < 4; ++i) {
        Vertex& v = out[i];
        v.x = m.m[0] * corners[i].x + m.m[4] * corners[i].y + m.m[12];
        v.y = m.m[1] * corners[i].x + m.m[5] * corners[i].y + m.m[13];
        v.u = us[i];
        v.v = vs[i];
        v.rgba = rgba;
    }
}

namespace {

// Expects four bytes per pixel with alpha last; the result has one byte per pixel in the same row
// order.
std::shared_ptr<std::vector<uint8_t>> alphaPlane(const Bitmap& img) {
    auto a = std::make_shared<std::vector<uint8_t>>(size_t(img.width) * img.height);
    for (size_t i = 0; i < a->size(); ++i) (*a)[i] = img.pixels[i * 4 + 3];
    return a;
}

DataError wrongSize(const AtlasPage& p, int w, int h) {
    return DataError(
        p.indexFile, "/pages/" + std::to_string(p.number),
        "the size of " + p.file + " (" + std::to_string(w) + "x" + std::to_string(h) + " px)");
}

}  // namespace

// Pages made in memory have no file and return whatever plane they were given. For the others a
// DataError is logged and the result stays null, which alphaAt treats as opaque.
const std::vector<uint8_t>* AtlasPage::alpha() {
    if (!alphaTried_ && !file.empty()) {
        // Set before loading, so a page that fails is not read and logged again at each hit test.
        alphaTried_ = true;
        try {
            // Premultiplying leaves alpha alone; row by row, only the pixels are held.
            Bitmap img = loadPremultiplied(file, 1);
            // alphaAt indexes the plane by the page's stated width and height, so a plane of
            // another size must not be kept.
            if (img.width != width || img.height != height)
                throw wrongSize(*this, img.width, img.height);
            alpha_ = alphaPlane(img);
        } catch (const DataError& e) {
            logError(std::string("SpriteLibrary: no hit-test alpha: ") + e.what());
        }
    }
    return alpha_.get();
}

Bitmap decodeAtlasPage(const AtlasPage& page, int shrink) {
    // The header first: a page of another size is refused before it is decoded.
    auto [w, h] = readPngSize(page.file);
    if (w != page.width || h != page.height) throw wrongSize(page, w, h);
    Bitmap img = loadPremultiplied(page.file, shrink);
    // A partial block at the edge still makes a texel, so sizes round up: 101 pixels shrunk by 2
    // give (101 + 1) / 2 = 51. The error scales the size back up, which makes it approximate (102
    // here).
    if (img.width != (page.width + shrink - 1) / shrink ||
        img.height != (page.height + shrink - 1) / shrink)
        throw wrongSize(page, img.width * shrink, img.height * shrink);
    return img;
}

void SpriteLibrary::loadAtlas(const std::string& indexFile, TextureSink& sink) {
    AtlasIndex idx = loadAtlasIndex(indexFile);
    std::filesystem::path dir = std::filesystem::path(indexFile).parent_path();
    std::vector<std::shared_ptr<AtlasPage>> pages;
    // Every page is checked before any sprite is added: a broken atlas adds nothing.
    for (size_t i = 0; i < idx.pages.size(); ++i) {
        auto p = std::make_shared<AtlasPage>();
        // Page files are named relative to the folder of the index.
        p->file = (dir / idx.pages[i].file).string();
        p->indexFile = indexFile;
        p->number = int(i);
        p->width = idx.pages[i].width;
        p->height = idx.pages[i].height;
        auto [w, h] = readPngSize(p->file);
        if (w != p->width || h != p->height) throw wrongSize(*p, w, h);
        pages.push_back(std::move(p));
    }
    // A clear pixel stands in until the page is drawn: a page that then fails draws nothing.
    for (auto& p : pages) {
        p->texture = sink.upload(Bitmap(1, 1), true);
        // Both maps share one AtlasPage: the entry in pending_ goes when the page is taken, the
        // one in pages_ stays so that pageOf and release can find it.
        pending_[p->texture] = p;
        pages_[p->texture] = p;
    }
    for (const AtlasSprite& a : idx.sprites) {
        auto s = std::make_unique<Sprite>();
        const std::shared_ptr<AtlasPage>& p = pages[size_t(a.page)];
        const float pw = float(p->width), ph = float(p->height);
        s->name = a.name;
        s->texture = p->texture;
        // Fractions of the page rather than texels, so they still hold when the texture is filled
        // at a reduced size. A picture at x = 64, 32 wide on a 256-pixel page, gets 0.25 to 0.375.
        s->u0 = a.x / pw;
        s->u1 = (a.x + a.w) / pw;
        s->v0 = a.y / ph;
        s->v1 = (a.y + a.h) / ph;
        s->sizePixels = {float(a.w), float(a.h)};
        s->pivot = a.pivot;
        s->pixelsPerUnit = a.pixelsPerUnit;
        s->page = p;
        s->x = a.x;
        s->y = a.y;
        s->pageFile = p->file;
        if (sprites_.count(a.name))
            logWarning("SpriteLibrary: " + indexFile + " redefines sprite \"" + a.name + "\"");
        sprites_[a.name] = std::move(s);
    }
}

// The page counts as drawn from the moment it is handed out, before any decoding, so a caller
// whose decode fails is not given it again unless release is called.
AtlasPage* SpriteLibrary::takePending(uint32_t texture) {
    auto it = pending_.find(texture);
    if (it == pending_.end()) return nullptr;
    AtlasPage* p = it->second.get();  // the page's sprites keep it alive
    p->drawn = true;
    pending_.erase(it);
    return p;
}

AtlasPage* SpriteLibrary::pageOf(uint32_t texture) const {
    auto it = pages_.find(texture);
    return it == pages_.end() ? nullptr : it->second.get();
}

std::vector<AtlasPage*> SpriteLibrary::drawnPages() const {
    std::vector<AtlasPage*> out;
    for (auto& [id, p] : pages_)
        if (p->drawn) out.push_back(p.get());
    return out;
}

// Pages from addImage are marked drawn but are not in pages_, so they are ignored here: they have
// no file to decode again. Only the bookkeeping changes; the texture itself is not touched.
void SpriteLibrary::release(AtlasPage& page) {
    auto it = pages_.find(page.texture);
    if (it == pages_.end() || !page.drawn) return;
    page.drawn = false;
    page.shrink = 0;
    pending_[page.texture] = it->second;
}

// The page is complete at once: its alpha is taken here and marked as tried, and it enters neither
// pending_ nor pages_. The sprite keeps the default 0..1 texture range, which covers the whole
// picture.
const Sprite& SpriteLibrary::addImage(const std::string& name, const Bitmap& straight, Vec2 pivot,
                                      float ppu, TextureSink& sink) {
    Bitmap img = straight;
    auto page = std::make_shared<AtlasPage>();
    page->alpha_ = alphaPlane(img);
    page->alphaTried_ = true;
    page->width = img.width;
    page->height = img.height;
    page->drawn = true;
    premultiplyAlpha(img);
    auto s = std::make_unique<Sprite>();
    s->name = name;
    s->texture = sink.upload(img, true);
    s->sizePixels = {float(img.width), float(img.height)};
    s->pivot = pivot;
    s->pixelsPerUnit = ppu;
    // Must come before the next line, which moves the page pointer away.
    page->texture = s->texture;
    s->page = std::move(page);
    auto& slot = sprites_[name];
    slot = std::move(s);
    return *slot;
}

const Sprite* SpriteLibrary::find(std::string_view name) const {
    auto it = sprites_.find(std::string(name));
    return it == sprites_.end() ? nullptr : it->second.get();
}

const Sprite* SpriteLibrary::findOrPlaceholder(std::string_view name, bool editorMode,
                                               TextureSink& sink) {
    if (const Sprite* s = find(name)) return s;
    if (!editorMode) return nullptr;
    // Built on first need and shared by all missing names. It stays out of sprites_, so find, size
    // and names do not see it, and having no page it is opaque to alphaAt.
    if (!placeholder_) {
        // Magenta and white squares: impossible to mistake for finished art.
        Bitmap img(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Squares of 8 pixels: (8, 0) gives 1 + 0, odd and white; (8, 8) gives 1 + 1, even
                // and magenta.
                bool odd = ((x / 8) + (y / 8)) % 2;
                uint8_t* p = img.at(x, y);
                p[0] = 255, p[1] = odd ? 255 : 0, p[2] = 255, p[3] = 255;
            }
        placeholder_ = std::make_unique<Sprite>();
        placeholder_->name = "(placeholder)";
        // Fully opaque pixels are the same premultiplied or not, so no conversion is needed.
        placeholder_->texture = sink.upload(img, false);
        placeholder_->sizePixels = {32, 32};
        placeholder_->pixelsPerUnit = 32;
        placeholder_->placeholder = true;
    }
    logWarning("SpriteLibrary: no sprite \"" + std::string(name) + "\"; drawing a placeholder");
    return placeholder_.get();
}

std::vector<std::string> SpriteLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : sprites_) out.push_back(k);
    // The map has no fixed order; sorting makes the list repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace eng
