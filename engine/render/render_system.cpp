/*
 * Draws the loaded scenes. render() gathers the visible components, builds one DrawList per camera
 * and one for the canvases, and hashes them; unless a redraw is forced, a frame equal to the last
 * one drawn is skipped. Otherwise it decodes the atlas pages the lists use, uploads new glyphs and
 * hands over the lists, cameras by rising depth and the interface last. Pages are decoded on first
 * use, at half size where that is enough, and given up after a scene closes if no open scene uses
 * them. New content raises generation_, which marks older sprite lookups as stale.
 */
#include "engine/render/render_system.h"
#include "engine/core/small_sort.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>

#include "engine/core/error.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/render/atlas.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui_canvas.h"
#include "engine/render/ui_events.h"
#include "engine/render/ui_graphics.h"

namespace eng {

RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() = default;

std::string RenderSystem::builtContentDir() {
    return KC_CONTENT_BUILD_DIR;
}

uint32_t RenderSystem::upload(const Bitmap& img, bool smooth) {
    if (renderer_) return renderer_->createTexture(img, smooth);
    return ++fakeTextureIds_;  // sizes and hit tests still work without GL
}

namespace {
// The index files listed in <dir>/atlases/atlases.json; throws DataError naming the list.
std::vector<std::string> atlasList(const std::string& dir) {
    namespace fs = std::filesystem;
    std::string list = (fs::path(dir) / "atlases" / "atlases.json").string();
    if (!fs::exists(list))
        throw DataError(list, "", "the list of atlases (the file is missing; was the art built?)");
    Json j = readJsonFile(list, list);
    if (!j.is_object() || !j.contains("atlases") || !j["atlases"].is_array())
        throw DataError(list, "/atlases", "an array of atlas index file names");
    std::vector<std::string> out;
    for (size_t i = 0; i < j["atlases"].size(); ++i) {
        const Json& name = j["atlases"][i];
        if (!name.is_string())
            throw DataError(list, "/atlases/" + std::to_string(i), "an atlas index file name");
        out.push_back((fs::path(dir) / "atlases" / name.get<std::string>()).string());
    }
    return out;
}
}  // namespace

// When a step throws, the atlases loaded before it stay, but contentLoaded_ keeps its old value.
void RenderSystem::loadContent(const std::string& dir) {
    namespace fs = std::filesystem;
    for (const std::string& index : atlasList(dir)) {
        sprites_.loadAtlas(index, *this);
        ++generation_;
    }
    setFont(Font::load((fs::path(dir) / "fonts" / "andika-game.ttf").string()));
    contentLoaded_ = true;
}

namespace {

// Past this many screen pixels per texel of a shrunk page, it is decoded again at full size
// (a little above 1 so that a picture that swells for a moment does not).
constexpr float kShrunkPageLimit = 1.2f;

// The most screen pixels that one texel of a full-size page covers in a batch: the larger
// stretch of each triangle's map from the page to the screen.
float texelStretch(const DrawList& list, const Batch& b, const Mat4& vp, Vec2 viewport, Vec2 page) {
    const auto& vs = list.sortedVertices();
    const auto& is = list.sortedIndices();
    // Clip space spans 2 units, hence the 0.5. The half-viewport offset is left out because only
    // differences between corners are used: at a width of 800, clip x of 0 and 1 lie 400 pixels
    // apart.
    auto screen = [&](const Vertex& v) {
        const float w = vp.m[3] * v.x + vp.m[7] * v.y + vp.m[15];
        const float k = w != 0 ? 0.5f / w : 0.5f;
        return Vec2{(vp.m[0] * v.x + vp.m[4] * v.y + vp.m[12]) * k * viewport.x,
                    (vp.m[1] * v.x + vp.m[5] * v.y + vp.m[13]) * k * viewport.y};
    };
    float most = 0;
    for (uint32_t i = 0; i + 2 < b.indexCount; i += 3) {
        const Vertex& a = vs[b.firstVertex + is[b.firstIndex + i]];
        const Vertex& c1 = vs[b.firstVertex + is[b.firstIndex + i + 1]];
        const Vertex& c2 = vs[b.firstVertex + is[b.firstIndex + i + 2]];
        const float t11 = (c1.u - a.u) * page.x, t12 = (c2.u - a.u) * page.x;
        const float t21 = (c1.v - a.v) * page.y, t22 = (c2.v - a.v) * page.y;
        const float det = t11 * t22 - t12 * t21;
        // A triangle with no area on the page, such as a flat quad sampling one texel, has no
        // inverse map and says nothing about sharpness.
        if (std::abs(det) < 1e-6f) continue;
        const Vec2 s0 = screen(a), s1 = screen(c1), s2 = screen(c2);
        const float s11 = s1.x - s0.x, s12 = s2.x - s0.x, s21 = s1.y - s0.y, s22 = s2.y - s0.y;
        // The map's matrix (screen edges times the inverse of the texel edges) and its
        // largest singular value.
        const float j11 = (s11 * t22 - s12 * t21) / det, j12 = (s12 * t11 - s11 * t12) / det;
        const float j21 = (s21 * t22 - s22 * t21) / det, j22 = (s22 * t11 - s21 * t12) / det;
        // e is the sum of the squared singular values and d their product up to sign, so the
        // larger square is (e + sqrt(e * e - 4 * d * d)) / 2. A stretch of 2 across and 1 up gives
        // e = 5, d = 2, then (5 + 3) / 2 = 4 and a result of 2. The inner max guards against
        // rounding just below zero when both values are equal.
        const float e = j11 * j11 + j12 * j12 + j21 * j21 + j22 * j22;
        const float d = j11 * j22 - j12 * j21;
        most = std::max(most, std::sqrt((e + std::sqrt(std::max(0.0f, e * e - 4 * d * d))) / 2));
    }
    return most;
}

// Half size when every texel drawn covers at most half a screen pixel each way.
int shrinkFor(float stretch, const AtlasPage& p) {
    // A stretch of 0.5 gives 1 and is halved; 0.6 gives 1.2 and stays full. Odd sizes stay full
    // because they do not halve to whole texels.
    return stretch * 2 <= 1 && p.width % 2 == 0 && p.height % 2 == 0 ? 2 : 1;
}

}  // namespace

// Needs a renderer; render() returns earlier without one. First the largest stretch per page is
// found, then the pages to decode are chosen, then each is decoded and uploaded.
void RenderSystem::updatePages(const std::vector<PassView>& views) {
    struct Need {
        AtlasPage* page;
        float stretch;
        int shrink = 1;
    };
    std::vector<Need> needs;
    for (const PassView& view : views)
        for (const Batch& b : view.list->batches()) {
            AtlasPage* p = sprites_.pageOf(b.state.texture);
            // Full-size pages and pages that failed (no pixels) are as good as they get.
            if (!p || (p->drawn && p->shrink <= 1)) continue;
            const float s = texelStretch(*view.list, b, view.viewProjection, view.viewport,
                                         {float(p->width), float(p->height)});
            auto it = std::find_if(needs.begin(), needs.end(),
                                   [p](const Need& n) { return n.page == p; });
            if (it == needs.end())
                needs.push_back({p, s});
            else
                it->stretch = std::max(it->stretch, s);
        }
    std::vector<Need> jobs;
    for (Need& n : needs) {
        if (!n.page->drawn) {
            sprites_.takePending(n.page->texture);
            n.shrink = shrinkFor(n.stretch, *n.page);
            jobs.push_back(n);
        } else if (n.stretch * float(n.page->shrink) > kShrunkPageLimit) {
            // The stretch counts full-size texels, so it is scaled by the shrink in use: at half
            // size 0.55 gives 1.1 and stays, 0.65 gives 1.3 and passes the limit. n.shrink is
            // still 1 here.
            jobs.push_back(n);  // drawn larger now: at full size
        }
    }
    if (jobs.empty()) return;
    // Each decoded page goes to its texture and its buffer is freed before the next is
    // taken: only the pages of this one frame are in memory at once.
    auto decode = [](const Need& n) {
        // Errors travel as text because decode may run on another thread; the loop below logs them
        // on this one.
        std::pair<Bitmap, std::string> out;
        try {
            out.first = decodeAtlasPage(*n.page, n.shrink);
        } catch (const DataError& e) {
            out.second = e.what();
        }
        return out;
    };
#ifdef __EMSCRIPTEN__
    const auto policy = std::launch::deferred;  // no threads in the browser build
#else
    const auto policy = std::launch::async;
#endif
    std::vector<std::future<std::pair<Bitmap, std::string>>> futures;
    // Job 0 is decoded by this thread while the others run, so a single page starts no thread.
    // Each call gets its own copy of the job.
    for (size_t i = 1; i < jobs.size(); ++i) futures.push_back(std::async(policy, decode, jobs[i]));
    for (size_t i = 0; i < jobs.size(); ++i) {
        // Results are taken in job order, and a deferred job does its decoding inside get().
        // Uploads stay in this loop because GL calls belong to the context's thread.
        auto [pixels, error] = i == 0 ? decode(jobs[0]) : futures[i - 1].get();
        AtlasPage& p = *jobs[i].page;
        if (!error.empty()) {
            logError("RenderSystem: atlas page not drawn: " + error);
            if (p.shrink > 1) p.shrink = 1;  // keeps what it has; not tried every frame
        } else {
            renderer_->updateTexture(p.texture, pixels);
            p.shrink = jobs[i].shrink;
        }
    }
}

namespace {

// Unlike gather, this looks at inactive objects and disabled components too. A page may appear
// many times in `out`, which the later binary search does not mind.
void collectPages(const GameObject& o, std::vector<const AtlasPage*>& out) {
    auto add = [&out](const Sprite* s) {
        if (s && s->page) out.push_back(s->page.get());
    };
    for (auto& c : o.components()) {
        Component* p = c.get();
        if (auto* r = dynamic_cast<const SpriteRenderer*>(p))
            add(r->resolved());
        else if (auto* m = dynamic_cast<const SpriteMask*>(p))
            add(m->resolved());
        else if (auto* ps = dynamic_cast<const ParticleSystem*>(p))
            add(ps->resolved());
        else if (auto* i = dynamic_cast<const ui::Image*>(p))
            add(i->resolved());
    }
    for (auto& ch : o.children()) collectPages(*ch, out);
}

}  // namespace

void RenderSystem::releaseUnusedPages() {
    // Every object counts, shown or not: what a scene may show soon stays decoded.
    std::vector<const AtlasPage*> used;
    const SceneManager& sm = engine().scenes;
    for (int i = 0; i < sm.sceneCount(); ++i)
        for (auto& root : sm.sceneAt(i)->rootObjects()) collectPages(*root, used);
    std::sort(used.begin(), used.end());
    for (AtlasPage* p : sprites_.drawnPages()) {
        if (p->shrink == 0 || std::binary_search(used.begin(), used.end(), p)) continue;
        // The 1 x 1 picture replaces the page's pixels on the GPU but keeps the texture id, which
        // sprites of this page still hold.
        renderer_->updateTexture(p->texture, Bitmap(1, 1));
        sprites_.release(*p);
    }
}

void RenderSystem::setFont(std::unique_ptr<Font> f) {
    font_ = std::move(f);
    ++generation_;
}

const Sprite& RenderSystem::addSprite(const std::string& name, const Bitmap& img, Vec2 pivot,
                                      float ppu) {
    const Sprite& s = sprites_.addImage(name, img, pivot, ppu, *this);
    ++generation_;
    return s;
}

// A loaded sprite wins over the placeholder. Outside the editor a missing name gives null, and
// reportedMissing_ limits the log to one line per name however often it is asked for.
const Sprite* RenderSystem::spriteOrPlaceholder(const std::string& name) {
    bool editor = Engine::exists() && engine().app.isEditor;
    if (const Sprite* s = sprites_.find(name)) return s;
    if (editor) return sprites_.findOrPlaceholder(name, true, *this);
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), name) ==
        reportedMissing_.end()) {
        reportedMissing_.push_back(name);
        logError("RenderSystem: no sprite \"" + name + "\" in the loaded atlases; not drawn");
    }
    return nullptr;
}

// Returns 0, the white texture's id, without a renderer. createTexture does not hand out 0 after
// set-up, so 0 also marks the page as not made yet. Later calls upload again only when the glyph
// version has moved.
uint32_t RenderSystem::glyphTexture() {
    if (!renderer_) return 0;
    if (glyphTexture_ == 0) {
        glyphTexture_ = renderer_->createTexture(glyphs_.page(), true);
        glyphVersion_ = glyphs_.version();
    } else if (glyphVersion_ != glyphs_.version()) {
        renderer_->updateTexture(glyphTexture_, glyphs_.page());
        glyphVersion_ = glyphs_.version();
    }
    return glyphTexture_;
}

// Known names return the entry made before. A missing sprite is not remembered, so asking again
// after its atlas is loaded can succeed.
CursorPicture RenderSystem::cursorPicture(const std::string& name) {
    for (auto& c : cursors_)
        if (c.sprite == name) return c.picture;
    const Sprite* s = sprites_.find(name);
    if (!s || s->pageFile.empty()) {
        logWarning("RenderSystem: no sprite \"" + name + "\" for a cursor; using the system arrow");
        return {};
    }
    CursorEntry entry;
    entry.sprite = name;
    // The id is the index plus one, which cursorBitmap undoes. The hot spot of a 32 x 32 sprite
    // with pivot (0.25, 0.75) comes to (8, 8).
    entry.picture.id = int(cursors_.size()) + 1;
    // The pivot counts from the bottom-left; hot spots count from the top-left.
    entry.picture.hotSpot = {s->pivot.x * s->sizePixels.x, (1 - s->pivot.y) * s->sizePixels.y};
    cursors_.push_back(std::move(entry));
    return cursors_.back().picture;
}

// Gives null for an id out of range and for a cursor whose picture could not be read. `decoded` is
// set before the attempt, so a failed read is logged once and not retried.
const Bitmap* RenderSystem::cursorBitmap(int id) const {
    if (id <= 0 || id > int(cursors_.size())) return nullptr;
    const CursorEntry& c = cursors_[size_t(id - 1)];
    if (!c.decoded) {
        // Copied out of its page when a cursor is first shown: a run without a pointer on
        // screen decodes none.
        c.decoded = true;
        const Sprite* s = sprites_.find(c.sprite);
        try {
            Bitmap page = loadBitmap(s->pageFile);
            if (s->x + int(s->sizePixels.x) > page.width ||
                s->y + int(s->sizePixels.y) > page.height)
                throw DataError(s->pageFile, "", "a page holding the cursor's picture");
            c.pixels = Bitmap(int(s->sizePixels.x), int(s->sizePixels.y));
            for (int row = 0; row < c.pixels.height; ++row)
                for (int col = 0; col < c.pixels.width; ++col)
                    std::copy_n(page.at(s->x + col, s->y + row), 4, c.pixels.at(col, row));
        } catch (const DataError& e) {
            logError(std::string("RenderSystem: cursor ") + c.sprite + ": " + e.what());
        }
    }
    return c.pixels.empty() ? nullptr : &c.pixels;
}

// An active canvas object is measured from its own corners; other objects go by their visible
// sprite as the main camera sees it. The result is empty without either, or when the sprite or the
// camera is missing.
std::optional<Rect> RenderSystem::screenRectOf(GameObject& obj) const {
    Vec2 c[4];
    bool have = false;
    if (auto* rt = obj.getComponent<ui::RectTransform>(); rt && obj.activeInHierarchy()) {
        rt->worldCorners(c);  // canvas objects are placed in screen pixels
        have = true;
    } else if (auto* r = obj.getComponent<SpriteRenderer>(); r && r->isVisible()) {
        const Sprite* s = r->resolved();
        Camera* cam = Camera::main();
        if (!s || !cam) return std::nullopt;
        Vertex q[4];
        writeSpriteQuad(q, *s, obj.transform().localToWorld(), 0, false, false);
        for (int i = 0; i < 4; ++i) c[i] = cam->worldToScreenPoint({q[i].x, q[i].y, 0}).xy();
        have = true;
    }
    if (!have) return std::nullopt;
    // The box around all four corners, so a turned quad is covered: (0, 1), (1, 0), (2, 1) and (1,
    // 2) give x 0, y 0 and a size of 2 x 2.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

void RenderSystem::provideScreenRects(Engine& e) {
    // Looked up on each call, so a render system removed from the engine is never used.
    e.addScreenRectProvider([&e](GameObject& o) -> std::optional<Rect> {
        RenderSystem* rs = e.system<RenderSystem>();
        return rs ? rs->screenRectOf(o) : std::nullopt;
    });
}

void RenderSystem::beginFrame() {
    ui::layoutCanvases();
}

namespace {

// Leaving at an inactive object skips its whole subtree, while a disabled component hides just
// itself. Objects are taken parent first, in child order.
void gather(const GameObject& o, RenderSystem::Gathered& g) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        Component* p = c.get();
        if (auto* s = dynamic_cast<const SpriteRenderer*>(p))
            g.sprites.push_back(s);
        else if (auto* m = dynamic_cast<const SpriteMask*>(p))
            g.masks.push_back(m);
        else if (auto* ps = dynamic_cast<const ParticleSystem*>(p))
            g.particles.push_back(ps);
        else if (auto* cam = dynamic_cast<Camera*>(p))
            g.cameras.push_back(cam);
    }
    for (auto& ch : o.children()) gather(*ch, g);
}

// With a mask of 5, layer 2 passes (5 >> 2 is 1) and layer 1 does not (5 >> 1 is 2, whose lowest
// bit is 0). Layers outside 0..31 pass, which also keeps the shift within the width of the type.
bool inMask(int cullingMask, int layer) {
    return layer < 0 || layer > 31 || (uint32_t(cullingMask) >> layer) & 1u;
}

// Whether the quad's corners can touch the view rectangle.
bool overlaps(const Rect& view, std::span<const Vertex> v) {
    // Compares bounding boxes: a turned quad near a corner may pass without being seen, but one
    // that touches the view is not dropped. `v` must hold at least one vertex.
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (const Vertex& c : v) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return x1 >= view.x && x0 <= view.x + view.w && y1 >= view.y && y0 <= view.y + view.h;
}

// Group 3 gives 8. Groups are clamped so that the bit stays within eight: 12 shares the top bit
// (128) with group 7.
uint8_t maskBit(int group) {
    return uint8_t(1u << std::clamp(group, 0, 7));
}

}  // namespace

void RenderSystem::gatherScenes(Gathered& g) {
    // Emptied even without an engine, so pointers from an earlier frame do not linger.
    g.sprites.clear();
    g.masks.clear();
    g.particles.clear();
    g.cameras.clear();
    if (!Engine::exists()) return;
    const SceneManager& sm = engine().scenes;
    for (int i = 0; i < sm.sceneCount(); ++i)
        for (auto& root : sm.sceneAt(i)->rootObjects()) gather(*root, g);
    // Lower depth draws first and so lies underneath. The sort is stable, so cameras of equal
    // depth keep their scene order.
    stableSortSmall(g.cameras.begin(), g.cameras.end(),
                    [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

void RenderSystem::buildCamera(const Camera& camera, DrawList& out) {
    Gathered g;
    gatherScenes(g);
    buildCamera(camera, g, out);
}

void RenderSystem::buildCamera(const Camera& camera, const Gathered& g, DrawList& out) {
    out.clear();
    OrthoCamera view = camera.view();
    const Vec2 screen = camera.screenSize();
    const Vec3 fwd = view.forward();
    const Rect bounds = view.worldBounds(screen);
    // Distance of the object's origin along the view direction: a camera at z -10 looking along +z
    // puts an object at z 2 at 12.
    auto distanceOf = [&](const Mat4& m) {
        return dot(Vec3{m.m[12], m.m[13], m.m[14]} - view.position, fwd);
    };

    for (const SpriteMask* m : g.masks) {
        if (!inMask(camera.cullingMask, m->gameObject().layer())) continue;
        const Sprite* s = m->resolved();
        if (!s) continue;
        DrawState st{s->texture, ShaderId::MaskWrite, MaskInteraction::None, maskBit(m->maskGroup)};
        const Mat4 mm = m->transform().localToWorld();
        auto v = out.addQuad({0, 0, distanceOf(mm)}, st, true);
        // The opaque white tint leaves the texture's own alpha to be compared with the cutoff in
        // params[0].
        writeSpriteQuad(v, *s, mm, 0xffffffffu, false, false);
        for (Vertex& c : v) c.params[0] = m->alphaCutoff;
    }
    for (const SpriteRenderer* r : g.sprites) {
        if (!inMask(camera.cullingMask, r->gameObject().layer()) || r->color.a <= 0) continue;
        const Sprite* s = r->resolved();
        if (!s) continue;
        const Mat4 m = r->transform().localToWorld();
        // Built on the stack and tested first, so a sprite out of view adds nothing to the list.
        Vertex quad[4];
        writeSpriteQuad(quad, *s, m, packPremultiplied(r->color), r->flipX, r->flipY);
        if (!overlaps(bounds, quad)) continue;
        DrawState st{s->texture,
                     r->material == MaterialKind::CutMark ? ShaderId::CutMark : ShaderId::Sprite,
                     r->maskInteraction, maskBit(r->maskGroup)};
        if (st.mask == MaskInteraction::None) st.maskBits = 1;  // one state for all unmasked
        auto v = out.addQuad({r->sortingLayer, r->sortingOrder, distanceOf(m)}, st);
        std::copy(std::begin(quad), std::end(quad), v.begin());
        if (r->material == MaterialKind::CutMark) {
            // Filled to match the cut mark shader. A line from -1 to 1 with a range of 0.5 shows
            // at offset -0.5, where t = 0.25, and is hidden at 0.5, where t = 0.75.
            const float minY = r->getFloat("_Min"), maxY = r->getFloat("_Max");
            const float range = r->getFloat("_MyRange");
            const float objY = m.m[13];
            for (Vertex& c : v) {
                c.params[0] = minY, c.params[1] = maxY, c.params[2] = range;
                c.params[3] = c.y - objY;
            }
        }
    }
    for (const ParticleSystem* p : g.particles) {
        if (!inMask(camera.cullingMask, p->gameObject().layer())) continue;
        const Sprite* s = p->resolved();
        const auto& parts = p->simulation().particles();
        if (!s || parts.empty()) continue;
        DrawState st{s->texture, ShaderId::Sprite, MaskInteraction::None, 1};
        // 65535 / 4 = 16383 quads use vertices 0 to 65531, which 16-bit indices can still name;
        // particles past that are left out of the draw.
        size_t n = std::min<size_t>(parts.size(), 65535 / 4);
        auto spans =
            out.add({p->sortingLayer, p->sortingOrder, distanceOf(p->transform().localToWorld())},
                    st, uint32_t(n * 4), uint32_t(n * 6));
        for (size_t i = 0; i < n; ++i) {
            const Particle& q = parts[i];
            const float h = p->simulation().sizeOf(q) * 0.5f;
            const uint32_t rgba = packPremultiplied(p->simulation().colorOf(q));
            Vertex* v = &spans.vertices[i * 4];
            const float us[4] = {s->u0, s->u1, s->u1, s->u0};
            const float vs[4] = {s->v1, s->v1, s->v0, s->v0};
            const Vec2 corners[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
            for (int k = 0; k < 4; ++k) {
                v[k].x = q.position.x + corners[k].x;
                v[k].y = q.position.y + corners[k].y;
                v[k].u = us[k];
                v[k].v = vs[k];
                v[k].rgba = rgba;
            }
            static constexpr uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
            for (int k = 0; k < 6; ++k) spans.indices[i * 6 + k] = uint16_t(i * 4 + kQuad[k]);
        }
    }
    out.finish();
}

void RenderSystem::buildCanvases(DrawList& out) {
    out.clear();
    ui::buildCanvases(out, *this);
    out.finish(true);
}

void RenderSystem::render() {
    if (!Engine::exists()) return;
    const Screen& screen = engine().screen;
    // Layout again: updates may have moved interface elements since the frame began.
    ui::layoutCanvases();
    if (!renderer_) return;
    if (drawOnRequest_ && !forceRedraw_) {
        presentNeeded_ = false;
        return;
    }
    const Vec2 size{float(screen.width), float(screen.height)};

    gatherScenes(gathered_);
    const std::vector<Camera*>& cams = gathered_.cameras;
    // An interface-only scene has no camera on purpose: warn only when something in the
    // world would go unseen.
    const bool worldToDraw =
        !gathered_.sprites.empty() || !gathered_.masks.empty() || !gathered_.particles.empty();
    if (cams.empty() && worldToDraw && !warnedNoCamera_) {
        logWarning("RenderSystem: no camera is enabled; the world is not drawn");
        warnedNoCamera_ = true;
    }
    // Grows but does not shrink, so lists are reused from frame to frame; passes.size() says how
    // many are in use.
    if (cameraLists_.size() < cams.size()) cameraLists_.resize(cams.size());
    std::vector<RenderPass>& passes = passes_;
    passes.clear();
    // A byte-wise hash in the manner of FNV-1a. Fields go in one at a time instead of the whole
    // RenderPass, whose padding bytes have no set value and could make equal frames differ.
    uint64_t digest = 1469598103934665603ull;
    auto mix = [&digest](const void* p, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) digest = (digest ^ b[i]) * 1099511628211ull;
    };
    mix(&screen.width, sizeof(int));
    mix(&screen.height, sizeof(int));
    for (size_t i = 0; i < cams.size(); ++i) {
        buildCamera(*cams[i], gathered_, cameraLists_[i]);
        OrthoCamera v = cams[i]->view();
        RenderPass pass;
        pass.viewport = v.pixelRect(size);
        pass.viewProjection = v.viewProjection(size);
        pass.clearColor = cams[i]->clearFlags == CameraClear::SolidColor;
        pass.background = cams[i]->backgroundColor;
        passes.push_back(pass);
        uint64_t d = cameraLists_[i].digest();
        mix(&d, sizeof(d));
        mix(&pass.viewport, sizeof(pass.viewport));
        mix(pass.viewProjection.m, sizeof(pass.viewProjection.m));
        mix(&pass.clearColor, sizeof(bool));
        mix(&pass.background, sizeof(Color));
    }
    const uint64_t glyphsMoved = glyphs_.layoutChanges();
    buildCanvases(uiList_);
    // Text built before the glyph page grew points at old places on it: build it again.
    if (glyphs_.layoutChanges() != glyphsMoved) buildCanvases(uiList_);
    uint64_t ud = uiList_.digest();
    mix(&ud, sizeof(ud));
    // New glyph pixels may leave the vertices unchanged, so the version counts too.
    uint32_t glyphVersion = uint32_t(glyphs_.version());
    mix(&glyphVersion, sizeof(glyphVersion));

    if (!forceRedraw_ && digest == lastDigest_) {
        presentNeeded_ = false;
        ++skipped_;
        return;
    }
    // A scene that closed leaves its pages to the next scenes only if they show them.
    bool closed = false;
    const SceneManager& sm = engine().scenes;
    // Sits after the skip above, which leaves openScenes_ as it was, so a scene closed during
    // skipped frames is still noticed at the next drawn one.
    for (int handle : openScenes_) closed = closed || !sm.sceneByHandle(handle);
    openScenes_.clear();
    for (int i = 0; i < sm.sceneCount(); ++i) openScenes_.push_back(sm.sceneAt(i)->handle());
    if (closed) releaseUnusedPages();

    RenderPass ui;
    ui.viewport = {0, 0, screen.width, screen.height};
    // One unit is one pixel. A zero size becomes 1, so the projection does not divide by zero.
    ui.viewProjection = Mat4::ortho(0, size.x > 0 ? size.x : 1, 0, size.y > 0 ? size.y : 1, -1, 1);
    std::vector<PassView>& views = drawnViews_;
    views.assign(1, {&uiList_, ui.viewProjection, size});
    for (size_t i = 0; i < passes.size(); ++i)
        views.push_back({&cameraLists_[i],
                         passes[i].viewProjection,
                         {float(passes[i].viewport.w), float(passes[i].viewport.h)}});
    // Pages are filled before the passes run, or the first draw of a page would show its old
    // pixels.
    updatePages(views);
    glyphTexture();  // upload new glyphs before they are drawn
    renderer_->beginFrame(screen.width, screen.height);
    for (size_t i = 0; i < passes.size(); ++i) renderer_->drawPass(passes[i], cameraLists_[i]);
    renderer_->drawPass(ui, uiList_);
    stats_ = renderer_->stats();
    // Stored after the drawing, so a frame broken off by an exception is not taken for the last
    // one shown.
    lastDigest_ = digest;
    forceRedraw_ = false;
    presentNeeded_ = true;
    ++drawn_;
}

}  // namespace eng
