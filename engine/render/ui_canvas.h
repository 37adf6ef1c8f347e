// Interface canvases and their rectangles.
//
// A Canvas on a root object lays its children out in screen space: its object is placed at
// the screen's bottom-left corner and scaled by the canvas scale factor, so one canvas unit
// is `scaleFactor` screen pixels and world positions of interface objects are screen pixels.
// A RectTransform places its object inside its parent's rectangle by anchors, pivot,
// anchored position and size delta (see RectAnchors); the layout writes the object's local
// position (the pivot point), and a local position changed by code moves the anchored
// position by the same amount. Layout runs at the start of each frame and before drawing.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/ui_geometry.h"

namespace eng {
class DrawList;
class RenderSystem;
}  // namespace eng

namespace eng::ui {

class Graphic;

class Canvas : public Component {
    KC_COMPONENT(Canvas)
public:
    int sortingOrder = 0;   ///< canvases with higher order draw later and are hit first
    float scaleFactor = 1;  ///< screen pixels per canvas unit (at least 0.01)

    static void describe(Fields<Canvas>& f);

    /// The canvas rectangle in canvas units: (0, 0, screen width / scale, height / scale).
    Rect rect() const { return rect_; }
    /// Graphics of the last layout in drawing order (first drawn first).
    const std::vector<Ref<Graphic>>& graphics() const { return graphics_; }

    /// The nearest Canvas on `obj` or above it, or nullptr.
    static Canvas* of(const GameObject& obj);

private:
    friend void layoutCanvases();
    friend void layoutNode(GameObject&, const Rect&, Canvas&);
    Rect rect_;
    std::vector<Ref<Graphic>> graphics_;
};

class RectTransform : public Component {
    KC_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};  ///< 0..1 of the parent rectangle
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};       ///< 0..1 of this rectangle
    Vec2 anchoredPosition{0, 0};  ///< canvas units
    Vec2 sizeDelta{100, 100};     ///< canvas units

    static void describe(Fields<RectTransform>& f);

    RectAnchors anchors() const {
        return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
    }
    void setAnchors(const RectAnchors& a);
    Vec2 offsetMin() const { return anchors().offsetMin(); }
    Vec2 offsetMax() const { return anchors().offsetMax(); }
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);

    /// The rectangle of the last layout in the object's own space (the pivot at 0, 0), in
    /// canvas units. Its height is what a template's "rectangle height" means; an object
    /// never laid out (a template) answers from its size delta alone.
    Rect rect() const;
    /// The rectangle's corners in screen pixels (bottom-left, bottom-right, top-right,
    /// top-left), from the object's current world transform.
    void worldCorners(Vec2 out[4]) const;
    /// Scaled to nothing along an axis (popping in from zero): it covers no point.
    bool isFlat() const;
    /// Whether a screen point lies inside the rectangle.
    bool containsScreenPoint(Vec2 screen) const;
    /// The screen point as a point of the object's own space (canvas units, pivot at 0, 0).
    Vec2 screenToLocal(Vec2 screen) const;

private:
    friend void layoutNode(GameObject&, const Rect&, Canvas&);
    Rect rect_;
    Vec2 lastWritten_{};
    bool written_ = false;
};

enum class AspectMode : uint8_t {
    None = 0,
    WidthControlsHeight = 1,
    HeightControlsWidth = 2,
    FitInParent = 3,
    EnvelopeParent = 4,
};

/// Sizes its object's rectangle to a width-to-height ratio, applied at each layout.
class AspectRatioFitter : public Component {
    KC_COMPONENT(AspectRatioFitter)
public:
    AspectMode aspectMode = AspectMode::FitInParent;
    float aspectRatio = 1;

    static void describe(Fields<AspectRatioFitter>& f);
    /// Applies the mode to `rt` inside a parent rectangle of `parentSize`.
    void apply(RectTransform& rt, Vec2 parentSize) const;
};

/// Lays out every canvas of the open scenes (the render system calls it).
/// The enabled canvases on active objects that are not inside another canvas, in the order
/// they were enabled. Found from the engine's list of enabled components, not a scene walk:
/// layout, drawing and every pointer's cast ask for them each frame.
/// The canvases not nested in another, in `out` (cleared first; kept to reuse its memory).
void rootCanvases(std::vector<Canvas*>& out);
void layoutCanvases();
/// Lays out one object's children inside `parentRect` (its own space).
void layoutNode(GameObject& obj, const Rect& parentRect, Canvas& canvas);
/// Appends every canvas's graphics to `out` in drawing order.
void buildCanvases(DrawList& out, RenderSystem& rs);

}  // namespace eng::ui

KC_ENUM(eng::ui::AspectMode, {"None", 0}, {"WidthControlsHeight", 1}, {"HeightControlsWidth", 2},
        {"FitInParent", 3}, {"EnvelopeParent", 4})
