/*
 * Turns images and text into textured triangles in a draw list and tests screen points against
 * them. Both build methods work in the object's own space from the last layout's rectangle and
 * send each corner through the world matrix, whose result is in screen pixels. Image resolves its
 * sprite and fits it with drawRect, which hitTest shares so that hits match the drawn area. Text
 * reuses its line layout through relayout but asks the atlas for its glyph images on each build.
 */
#include "engine/render/ui_graphics.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/ui_canvas.h"

namespace eng::ui {

RectTransform* Graphic::rectTransform() const {
    return gameObject().getComponent<RectTransform>();
}

bool Graphic::hitTest(Vec2 screen) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->containsScreenPoint(screen);
}

void Image::describe(Fields<Image>& f) {
    f.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("raycastTarget", &Image::raycastTarget)
        .field("imageType", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold);
}

const Sprite* Image::resolved() const {
    if (sprite.empty() || !Engine::exists()) return nullptr;
    RenderSystem* rs = engine().system<RenderSystem>();
    if (!rs) return nullptr;
    // The pointer is kept between calls, so it is looked up again when the name or the content
    // generation changes; without the generation test it could outlive the sprite it points to.
    if (cachedGeneration_ != rs->contentGeneration() || cachedName_ != sprite.name) {
        cached_ = rs->spriteOrPlaceholder(sprite.name);
        cachedGeneration_ = rs->contentGeneration();
        cachedName_ = sprite.name;
    }
    return cached_;
}

Rect Image::drawRect(const Rect& r, const Sprite* s) const {
    // These tests keep the divisors off zero. A sprite of zero width gives aspect 0, which takes
    // the first branch and so never reaches the division by it.
    if (!preserveAspect || !s || r.w <= 0 || r.h <= 0 || s->sizePixels.y <= 0) return r;
    float aspect = s->sizePixels.x / s->sizePixels.y;
    // The rectangle is wider than the picture, so height decides and the spare width is split
    // evenly: a square sprite in 200 by 100 becomes 100 by 100, moved right by 50.
    if (r.w / r.h > aspect) {
        float w = r.h * aspect;
        return {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
    }
    float h = r.w / aspect;
    return {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
}

bool Image::hitTest(Vec2 screen) const {
    const RectTransform* rt = rectTransform();
    // Must come before screenToLocal: a rectangle scaled to zero along an axis has no way back
    // from screen to local space.
    if (!rt || rt->isFlat()) return false;
    const Sprite* s = resolved();
    Rect r = drawRect(rt->rect(), s);
    Vec2 p = rt->screenToLocal(screen);
    if (!r.contains(p)) return false;
    // With a threshold of 0 the whole fitted rectangle takes hits; above it, the sprite's alpha at
    // the point decides.
    if (alphaHitTestMinimumThreshold <= 0 || !s || r.w <= 0 || r.h <= 0) return true;
    Vec2 f{(p.x - r.x) / r.w, (p.y - r.y) / r.h};
    return s->alphaAt(f) >= alphaHitTestMinimumThreshold;
}

void Image::build(DrawList& out, RenderSystem& rs, int canvasOrder) {
    const RectTransform* rt = rectTransform();
    Color c = drawColor();
    // A fully transparent image draws nothing but can still take hits, since hitTest does not look
    // at the colour.
    if (!rt || c.a <= 0) return;
    const Sprite* s = resolved();
    if (!sprite.empty() && !s) return;  // a missing picture is reported, not drawn as a block
    const Rect r = drawRect(rt->rect(), s);
    if (r.w == 0 || r.h == 0) return;
    const Mat4 m = transform().localToWorld();
    const uint32_t rgba = packPremultiplied(c);
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (s) u0 = s->u0, u1 = s->u1, v0 = s->v0, v1 = s->v1;
    DrawState st{s ? s->texture : 0u, ShaderId::Sprite, MaskInteraction::None, 1};
    // One fraction drives both position and texture coordinate, so a partial fill cuts the picture
    // instead of squeezing it: at fraction 0.5 the vertex sits mid-rectangle and samples
    // mid-picture.
    auto corner = [&](Vec2 f) {
        Vertex v;
        Vec3 w = m.transformPoint({r.x + f.x * r.w, r.y + f.y * r.h, 0});
        v.x = w.x;
        v.y = w.y;
        v.u = u0 + (u1 - u0) * f.x;
        v.v = v1 + (v0 - v1) * f.y;  // v0 is the picture's top
        v.rgba = rgba;
        return v;
    };
    if (type == ImageType::Simple || fillAmount >= 1) {
        auto v = out.addQuad({canvasOrder, 0, 0}, st);
        v[0] = corner({0, 0}), v[1] = corner({1, 0}), v[2] = corner({1, 1}), v[3] = corner({0, 1});
        return;
    }
    std::vector<Vec2> tri;
    fillTriangles({fillMethod, fillAmount, fillOrigin, fillClockwise}, tri);
    if (tri.empty()) return;
    auto spans = out.add({canvasOrder, 0, 0}, st, uint32_t(tri.size()), uint32_t(tri.size()));
    for (size_t i = 0; i < tri.size(); ++i) {
        spans.vertices[i] = corner(tri[i]);
        // The list repeats shared points, so each index is its own vertex number. A radial fill
        // makes at most five triangles, 15 vertices.
        spans.indices[i] = uint16_t(i);
    }
}

void Text::describe(Fields<Text>& f) {
    KC_FIELDS(f, text, color, raycastTarget, fontSize, alignment, wrap, lineSpacing);
}

const TextLayout& Text::relayout(const TextMetrics& metrics) {
    const RectTransform* rt = rectTransform();
    TextLayoutSettings st;
    st.fontSize = fontSize;
    st.box = rt ? rt->rect() : Rect{0, 0, 0, 0};
    st.anchor = alignment;
    st.wrap = wrap;
    st.lineSpacing = lineSpacing;
    // Lays out again only when an input differs. A new layout setting must join this comparison,
    // or changing it would leave the old lines in place. Metrics are compared by address.
    bool same = laidMetrics_ == &metrics && laidText_ == text &&
                st.fontSize == laidSettings_.fontSize && st.box == laidSettings_.box &&
                st.anchor == laidSettings_.anchor && st.wrap == laidSettings_.wrap &&
                st.lineSpacing == laidSettings_.lineSpacing;
    if (!same) {
        layout_ = layoutText(decodeUtf8(text), metrics, st);
        laidText_ = text;
        laidSettings_ = st;
        laidMetrics_ = &metrics;
    }
    return layout_;
}

void Text::build(DrawList& out, RenderSystem& rs, int canvasOrder) {
    Color c = drawColor();
    Font* font = rs.font();
    if (!font || text.empty() || c.a <= 0 || fontSize <= 0) return;
    const TextLayout& lay = relayout(*font);
    if (lay.glyphs.empty()) return;
    const Mat4 m = transform().localToWorld();
    // Glyphs are drawn at the pixel size they cover on screen, so they stay crisp.
    const float screenScale = std::sqrt(m.m[4] * m.m[4] + m.m[5] * m.m[5]);
    const int pixelSize = std::max(1, int(std::lround(fontSize * screenScale)));
    // Undoes the pixel size so that the matrix can apply it again: font size 20 at scale 1.5 gives
    // 30 pixels and k of 2/3, so a glyph 30 pixels high spans 20 units and lands on 30 screen
    // pixels.
    const float k = fontSize / float(pixelSize);  // canvas units per glyph pixel
    GlyphAtlas& atlas = rs.glyphs();
    // Draw the glyphs first: a page that grows or starts again moves them, so quads come after.
    // Scratch kept between calls: text is built every frame.
    static std::vector<GlyphImage> images;
    images.assign(lay.glyphs.size(), GlyphImage{});
    // If the atlas layout changed during the first pass, images fetched earlier in it may hold old
    // coordinates, so all are fetched once more. The limit of two passes keeps this from looping.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint64_t moved = atlas.layoutChanges();
        for (size_t i = 0; i < lay.glyphs.size(); ++i)
            images[i] = atlas.glyph(*font, lay.glyphs[i].codepoint, pixelSize);
        if (atlas.layoutChanges() == moved) break;
    }
    const uint32_t tex = rs.glyphTexture();
    const uint32_t rgba = packPremultiplied(c);
    // add is given exact sizes, so glyphs with an empty image are left out of the count; the loop
    // below must skip the same ones, or q would run past the spans.
    size_t drawn = 0;
    for (const GlyphImage& g : images)
        if (!g.empty) ++drawn;
    if (drawn == 0) return;
    DrawState st{tex, ShaderId::Sprite, MaskInteraction::None, 1};
    auto spans = out.add({canvasOrder, 0, 0}, st, uint32_t(drawn * 4), uint32_t(drawn * 6));
    size_t q = 0;
    for (size_t i = 0; i < lay.glyphs.size(); ++i) {
        const GlyphImage& g = images[i];
        if (g.empty) continue;
        const Vec2 pen = lay.glyphs[i].pen;
        const float x0 = pen.x + g.x0 * k, x1 = pen.x + g.x1 * k;
        const float y0 = pen.y + g.y0 * k, y1 = pen.y + g.y1 * k;
        const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        const float us[4] = {g.u0, g.u1, g.u1, g.u0};
        // v1 goes with the lower edge y0, as in Image, because v0 is the top of the picture.
        const float vs[4] = {g.v1, g.v1, g.v0, g.v0};
        for (int k2 = 0; k2 < 4; ++k2) {
            Vec3 w = m.transformPoint({corners[k2].x, corners[k2].y, 0});
            Vertex& v = spans.vertices[q * 4 + k2];
            v.x = w.x;
            v.y = w.y;
            v.u = us[k2];
            v.v = vs[k2];
            v.rgba = rgba;
        }
        static constexpr uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
        // Indices count from this call's first vertex: the third drawn glyph (q = 2) owns vertices
        // 8 to 11 and writes 8, 9, 10, 8, 10, 11.
        for (int k2 = 0; k2 < 6; ++k2) spans.indices[q * 6 + k2] = uint16_t(q * 4 + kQuad[k2]);
        ++q;
    }
}

}  // namespace eng::ui
