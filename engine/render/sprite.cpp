#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <thread>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/render/atlas.h"

namespace eng {

float Sprite::alphaAt(Vec2 f) const {
    if (!pageAlpha) return 1;
    int px = x + std::clamp(int(std::floor(f.x * sizePixels.x)), 0, int(sizePixels.x) - 1);
    int py = y + std::clamp(int(std::floor((1 - f.y) * sizePixels.y)), 0, int(sizePixels.y) - 1);
    px = std::clamp(px, 0, pageWidth - 1);
    py = std::clamp(py, 0, pageHeight - 1);
    return (*pageAlpha)[size_t(py) * pageWidth + px] / 255.0f;
}

void writeSpriteQuad(std::span<Vertex> out, const Sprite& s, const Mat4& m, uint32_t rgba,
                     bool flipX, bool flipY) {
    Vec2 size = s.worldSize();
    float x0 = -s.pivot.x * size.x, x1 = x0 + size.x;
    float y0 = -s.pivot.y * size.y, y1 = y0 + size.y;
    // Flipping mirrors the corners about the pivot; each keeps its texture corner.
    float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
    const Vec2 corners[4] = {
        {x0 * fx, y0 * fy}, {x1 * fx, y0 * fy}, {x1 * fx, y1 * fy}, {x0 * fx, y1 * fy}};
    const float us[4] = {s.u0, s.u1, s.u1, s.u0};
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

std::shared_ptr<std::vector<uint8_t>> alphaPlane(const Bitmap& img) {
    auto a = std::make_shared<std::vector<uint8_t>>(size_t(img.width) * img.height);
    for (size_t i = 0; i < a->size(); ++i) (*a)[i] = img.pixels[i * 4 + 3];
    return a;
}

}  // namespace

DecodedAtlas decodeAtlas(const std::string& indexFile) {
    DecodedAtlas out;
    out.indexFile = indexFile;
    AtlasIndex idx;
    try {
        idx = loadAtlasIndex(indexFile);
    } catch (const DataError& e) {
        out.error = e.what(), out.errorFile = e.file(), out.errorPath = e.path();
        out.errorExpected = e.expected();
        return out;
    }
    std::filesystem::path dir = std::filesystem::path(indexFile).parent_path();
    const size_t n = idx.pages.size();
    out.pages.resize(n);
    std::vector<std::string> errors(n);
    std::vector<char> wrongSize(n, 0);
    auto decode = [&](size_t i) {
        DecodedAtlas::Page& p = out.pages[i];
        p.file = (dir / idx.pages[i].file).string();
        try {
            p.pixels = loadBitmap(p.file);
            if (p.pixels.width != idx.pages[i].width || p.pixels.height != idx.pages[i].height) {
                errors[i] = "/pages/" + std::to_string(i);
                wrongSize[i] = 1;
                return;
            }
            p.alpha = alphaPlane(p.pixels);
            premultiplyAlpha(p.pixels);
        } catch (const DataError& e) {
            errors[i] = e.what();
        }
    };
#ifdef __EMSCRIPTEN__
    for (size_t i = 0; i < n; ++i) decode(i);  // no threads in the browser build
#else
    std::vector<std::thread> workers;
    for (size_t i = 1; i < n; ++i) workers.emplace_back(decode, i);
    if (n > 0) decode(0);
    for (auto& w : workers) w.join();
#endif
    for (size_t i = 0; i < n; ++i) {
        if (errors[i].empty()) continue;
        const auto& p = out.pages[i];
        if (wrongSize[i]) {
            out.errorFile = indexFile, out.errorPath = errors[i];
            out.errorExpected = "the size of " + p.file + " (" + std::to_string(p.pixels.width) +
                                "x" + std::to_string(p.pixels.height) + " px)";
        } else {
            out.errorFile = p.file, out.errorPath = "";
            out.errorExpected = "a PNG picture (" + errors[i] + ")";
        }
        out.error = errors[i];
        break;
    }
    out.sprites = std::move(idx.sprites);
    return out;
}

void SpriteLibrary::loadAtlas(const std::string& indexFile, TextureSink& sink) {
    DecodedAtlas d = decodeAtlas(indexFile);
    add(d, sink);
}

void SpriteLibrary::add(DecodedAtlas& d, TextureSink& sink) {
    if (!d.error.empty()) {
        // A page that failed to decode: raise the decoder's own message again here.
        if (d.errorPath.empty() && d.errorFile != d.indexFile) (void)loadBitmap(d.errorFile);
        throw DataError(d.errorFile, d.errorPath, d.errorExpected);
    }
    std::vector<uint32_t> textures;
    for (auto& p : d.pages) textures.push_back(sink.upload(p.pixels, true));
    for (const AtlasSprite& a : d.sprites) {
        auto s = std::make_unique<Sprite>();
        const DecodedAtlas::Page& p = d.pages[size_t(a.page)];
        const float pw = float(p.pixels.width), ph = float(p.pixels.height);
        s->name = a.name;
        s->texture = textures[size_t(a.page)];
        s->u0 = a.x / pw;
        s->u1 = (a.x + a.w) / pw;
        s->v0 = a.y / ph;
        s->v1 = (a.y + a.h) / ph;
        s->sizePixels = {float(a.w), float(a.h)};
        s->pivot = a.pivot;
        s->pixelsPerUnit = a.pixelsPerUnit;
        s->pageAlpha = p.alpha;
        s->pageWidth = p.pixels.width;
        s->pageHeight = p.pixels.height;
        s->x = a.x;
        s->y = a.y;
        s->pageFile = p.file;
        if (sprites_.count(a.name))
            logWarning("SpriteLibrary: " + d.indexFile + " redefines sprite \"" + a.name + "\"");
        sprites_[a.name] = std::move(s);
    }
    // The pixels are on the GPU now; keep only the alpha planes.
    for (auto& p : d.pages) p.pixels = Bitmap();
}

const Sprite& SpriteLibrary::addImage(const std::string& name, const Bitmap& straight, Vec2 pivot,
                                      float ppu, TextureSink& sink) {
    Bitmap img = straight;
    auto alpha = alphaPlane(img);
    premultiplyAlpha(img);
    auto s = std::make_unique<Sprite>();
    s->name = name;
    s->texture = sink.upload(img, true);
    s->sizePixels = {float(img.width), float(img.height)};
    s->pivot = pivot;
    s->pixelsPerUnit = ppu;
    s->pageAlpha = alpha;
    s->pageWidth = img.width;
    s->pageHeight = img.height;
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
    if (!placeholder_) {
        // Magenta and white squares: impossible to mistake for finished art.
        Bitmap img(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                bool odd = ((x / 8) + (y / 8)) % 2;
                uint8_t* p = img.at(x, y);
                p[0] = 255, p[1] = odd ? 255 : 0, p[2] = 255, p[3] = 255;
            }
        placeholder_ = std::make_unique<Sprite>();
        placeholder_->name = "(placeholder)";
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
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace eng
