// Interface graphics: Image (a sprite or a flat colour, plain or filled) and Text. Both
// draw their object's RectTransform rectangle on its canvas and can be hit by the event
// system's cast (raycastTarget).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_layout.h"
#include "engine/render/ui_geometry.h"

namespace eng {
class DrawList;
class RenderSystem;
}  // namespace eng

namespace eng::ui {

class RectTransform;

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    /// A colour multiplied into `color` by a control's transition (pressed, disabled).
    Color tint{1, 1, 1, 1};

    /// Whether the cast at a screen point hits this graphic (its rectangle, and for images
    /// the alpha threshold).
    virtual bool hitTest(Vec2 screen) const;
    /// Appends this graphic's quads to a canvas draw list.
    virtual void build(DrawList& out, RenderSystem& rs, int canvasOrder) = 0;

    RectTransform* rectTransform() const;

protected:
    Color drawColor() const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }
};

enum class ImageType : uint8_t { Simple = 0, Filled = 1 };

class Image : public Graphic {
    KC_COMPONENT(Image)
public:
    SpriteName sprite;  ///< none: a flat rectangle of `color`
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;  ///< 0..1
    FillOrigin360 fillOrigin = FillOrigin360::Top;
    bool fillClockwise = true;
    bool preserveAspect = false;
    /// A touch on a pixel less opaque than this passes through (0: the whole rectangle hits).
    float alphaHitTestMinimumThreshold = 0;

    static void describe(Fields<Image>& f);

    bool hitTest(Vec2 screen) const override;
    void build(DrawList& out, RenderSystem& rs, int canvasOrder) override;
    const Sprite* resolved() const;

private:
    /// The drawn rectangle inside the RectTransform's (preserveAspect shrinks it).
    Rect drawRect(const Rect& r, const Sprite* s) const;
    mutable const Sprite* cached_ = nullptr;
    mutable uint64_t cachedGeneration_ = 0;
    mutable std::string cachedName_;
};

class Text : public Graphic {
    KC_COMPONENT(Text)
public:
    std::string text;     ///< UTF-8, may hold several lines
    float fontSize = 32;  ///< canvas units per em
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  ///< break lines at the rectangle's width
    float lineSpacing = 1;

    static void describe(Fields<Text>& f);

    void build(DrawList& out, RenderSystem& rs, int canvasOrder) override;
    /// The layout of the last build (canvas units, in the object's own space).
    const TextLayout& layout() const { return layout_; }
    /// Lays the text out now with `metrics` inside its rectangle.
    const TextLayout& relayout(const TextMetrics& metrics);

private:
    TextLayout layout_;
    std::string laidText_;
    TextLayoutSettings laidSettings_;
    const TextMetrics* laidMetrics_ = nullptr;
};

}  // namespace eng::ui

KC_ENUM(eng::ui::ImageType, {"Simple", 0}, {"Filled", 1})
KC_ENUM(eng::FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2})
KC_ENUM(eng::FillOrigin360, {"Bottom", 0}, {"Right", 1}, {"Top", 2}, {"Left", 3})
KC_ENUM(eng::TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
        {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
        {"LowerRight", 8})
