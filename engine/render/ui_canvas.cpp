/*
 * Computes the rectangles of the objects under each top canvas and draws their graphics.
 * layoutCanvases fits each canvas to the screen and empties its graphics list; layoutNode then
 * walks down the children, turning anchors into positions and refilling the list. buildCanvases
 * draws from that list, so a graphic added since the last layout does not show until the next one.
 * Each RectTransform remembers the position last written to it, which is how moves made between
 * two layouts are noticed.
 */
#include "engine/render/ui_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/draw_list.h"
#include "engine/render/ui_graphics.h"

namespace eng::ui {

void Canvas::describe(Fields<Canvas>& f) {
    KC_FIELDS(f, sortingOrder, scaleFactor);
}

Canvas* Canvas::of(const GameObject& obj) {
    return obj.getComponentInParent<Canvas>();
}

void RectTransform::describe(Fields<RectTransform>& f) {
    KC_FIELDS(f, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
}

// Changes only the inputs of the layout; once a layout has run, rect() keeps its old result until
// the next one.
void RectTransform::setAnchors(const RectAnchors& a) {
    anchorMin = a.anchorMin;
    anchorMax = a.anchorMax;
    pivot = a.pivot;
    anchoredPosition = a.anchoredPosition;
    sizeDelta = a.sizeDelta;
}

// Edits a RectAnchors copy and writes it all back, since an offset is not stored but follows from
// the other values.
void RectTransform::setOffsetMin(Vec2 v) {
    RectAnchors a = anchors();
    a.setOffsetMin(v);
    setAnchors(a);
}

void RectTransform::setOffsetMax(Vec2 v) {
    RectAnchors a = anchors();
    a.setOffsetMax(v);
    setAnchors(a);
}

// Relative to the pivot, which is the local origin: a size of 100 x 40 with a centred pivot gives
// {-50, -20, 100, 40}. Before the first layout sizeDelta serves as the size, which leaves out any
// stretch from the anchors.
Rect RectTransform::rect() const {
    if (written_) return rect_;
    return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
}

void RectTransform::worldCorners(Vec2 out[4]) const {
    const Mat4 m = transform().localToWorld();
    const Rect r = rect();
    const Vec3 c[4] = {
        {r.x, r.y, 0}, {r.x + r.w, r.y, 0}, {r.x + r.w, r.y + r.h, 0}, {r.x, r.y + r.h, 0}};
    for (int i = 0; i < 4; ++i) out[i] = m.transformPoint(c[i]).xy();
}

Vec2 RectTransform::screenToLocal(Vec2 screen) const {
    return transform().worldToLocal().transformPoint({screen.x, screen.y, 0}).xy();
}

// A scale of almost zero on either axis cannot be inverted usefully, so containsScreenPoint tests
// this before it converts the point.
bool RectTransform::isFlat() const {
    Vec3 s = transform().lossyScale();
    return std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f;
}

bool RectTransform::containsScreenPoint(Vec2 screen) const {
    return !isFlat() && rect().contains(screenToLocal(screen));
}

void AspectRatioFitter::describe(Fields<AspectRatioFitter>& f) {
    KC_FIELDS(f, aspectMode, aspectRatio);
}

void AspectRatioFitter::apply(RectTransform& rt, Vec2 parent) const {
    // Keeps the divisions below away from zero; a NaN fails the comparison and also becomes 0.001.
    const float ratio = aspectRatio > 0.001f ? aspectRatio : 0.001f;
    switch (aspectMode) {
        case AspectMode::None:
            return;
        case AspectMode::WidthControlsHeight: {
            float width = (rt.anchorMax.x - rt.anchorMin.x) * parent.x + rt.sizeDelta.x;
            // sizeDelta is added to the span between the anchors, so that span is taken off. A
            // width of 300 at ratio 1.5 needs a height of 200; anchors spanning 50 of it leave a
            // sizeDelta of 150.
            rt.sizeDelta.y = width / ratio - (rt.anchorMax.y - rt.anchorMin.y) * parent.y;
            return;
        }
        case AspectMode::HeightControlsWidth: {
            float height = (rt.anchorMax.y - rt.anchorMin.y) * parent.y + rt.sizeDelta.y;
            rt.sizeDelta.x = height * ratio - (rt.anchorMax.x - rt.anchorMin.x) * parent.x;
            return;
        }
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            // Stretched over the parent, then shrunk (fit) or grown (envelope) on one axis.
            rt.anchorMin = {0, 0};
            rt.anchorMax = {1, 1};
            rt.anchoredPosition = {0, 0};
            // Without an area there is no ratio to compare and parent.y could divide by zero, so
            // the rectangle just fills the parent.
            if (parent.y <= 0 || parent.x <= 0) {
                rt.sizeDelta = {0, 0};
                return;
            }
            // For a 200 x 100 parent and ratio 1, fitting takes the height and gives 100 x 100, a
            // sizeDelta of (-100, 0); enveloping takes the width and gives 200 x 200, a sizeDelta
            // of (0, 100).
            bool parentWider = parent.x / parent.y > ratio;
            bool fitHeight = aspectMode == AspectMode::FitInParent ? parentWider : !parentWider;
            Vec2 size =
                fitHeight ? Vec2{parent.y * ratio, parent.y} : Vec2{parent.x, parent.x / ratio};
            rt.sizeDelta = size - parent;
            return;
        }
    }
}

// parentRect is in the parent's local space, where the children's positions are also written. An
// inactive child is skipped with all below it. One without a RectTransform passes an empty
// rectangle at its own origin to its children.
void layoutNode(GameObject& obj, const Rect& parentRect, Canvas& canvas) {
    for (auto& childPtr : obj.children()) {
        GameObject& child = *childPtr;
        if (!child.activeInHierarchy()) continue;
        Rect own{0, 0, 0, 0};
        if (auto* rt = child.getComponent<RectTransform>()) {
            Transform& t = child.transform();
            // A local position moved by code since the last layout moves the rectangle along.
            if (rt->written_) {
                // Without adding the difference to anchoredPosition, the write below would put the
                // object back where it was.
                Vec2 now = t.localPosition().xy();
                if (now != rt->lastWritten_) rt->anchoredPosition += now - rt->lastWritten_;
            }
            auto* fitter = child.getComponent<AspectRatioFitter>();
            // Runs before rectIn, which must see the fitted values. The fit and envelope modes
            // zero anchoredPosition, so they also drop a move picked up just above.
            if (fitter && fitter->enabled()) fitter->apply(*rt, {parentRect.w, parentRect.h});
            Rect r = rt->anchors().rectIn(parentRect);
            Vec2 pivotPoint{r.x + rt->pivot.x * r.w, r.y + rt->pivot.y * r.h};
            Vec3 lp = t.localPosition();
            if (lp.x != pivotPoint.x || lp.y != pivotPoint.y)
                t.setLocalPosition({pivotPoint, lp.z});
            rt->lastWritten_ = pivotPoint;
            rt->written_ = true;
            own = {-rt->pivot.x * r.w, -rt->pivot.y * r.h, r.w, r.h};
            rt->rect_ = own;
        }
        // Added before going down to the children, so a parent's graphics are built ahead of those
        // of its descendants.
        for (auto& c : child.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled())
                canvas.graphics_.push_back(g);
        layoutNode(child, own, canvas);
    }
}

void rootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    if (!Engine::exists()) return;
    for (Component* comp : engine().enabledComponents(componentTypeInfo<Canvas>())) {
        auto* c = static_cast<Canvas*>(comp);
        // A nested canvas is laid out and drawn by the one above it.
        if (c->gameObject().parent() && Canvas::of(*c->gameObject().parent())) continue;
        out.push_back(c);
    }
}

void layoutCanvases() {
    if (!Engine::exists()) return;
    const Screen& screen = engine().screen;
    // Static to reuse its storage between calls; rootCanvases clears it first.
    static std::vector<Canvas*> roots;
    rootCanvases(roots);
    for (Canvas* c : roots) {
        // A scale that is not finite becomes 1, and the floor of 0.01 keeps the divisions below
        // from blowing up.
        float s = std::max(0.01f, std::isfinite(c->scaleFactor) ? c->scaleFactor : 1.0f);
        Transform& t = c->transform();
        if (t.position() != Vec3{0, 0, 0}) t.setPosition({0, 0, 0});
        if (t.localRotation() != Quat{}) t.setLocalRotation({});
        if (t.localScale() != Vec3{s, s, 1}) t.setLocalScale({s, s, 1});
        // In canvas units: a screen 1920 wide at scale 2 is 960 units, which the transform's scale
        // turns back into 1920.
        c->rect_ = {0, 0, float(screen.width) / s, float(screen.height) / s};
        c->graphics_.clear();
        for (auto& comp : c->gameObject().components())
            if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->enabled())
                c->graphics_.push_back(g);
        layoutNode(c->gameObject(), c->rect_, *c);
    }
}

void buildCanvases(DrawList& out, RenderSystem& rs) {
    if (!Engine::exists()) return;
    static std::vector<Canvas*> roots;
    rootCanvases(roots);
    for (Canvas* c : roots) {
        // The list dates from the last layout, so each entry is checked again. Graphics under a
        // nested canvas are in it too and use the top canvas's sortingOrder.
        for (auto& ref : c->graphics()) {
            Graphic* g = ref.get();
            if (g && g->isActiveAndEnabled()) g->build(out, rs, c->sortingOrder);
        }
    }
}

}  // namespace eng::ui
