/*
 * Makes the drawing components known to the engine and gives animation clips named handles on some
 * of their values. Each handle pairs a text key such as "Image.fillAmount" with small functions
 * that touch the member directly, so the key is the contract with the clip data.
 * registerRenderTypes is the entry point and does both steps.
 */
#include "engine/render/render_registration.h"

#include "engine/anim/animatable.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui_canvas.h"
#include "engine/render/ui_events.h"
#include "engine/render/ui_graphics.h"

namespace eng {
namespace {

// Works for a class with a `color` member that has r, g, b and a. Each channel has its own key,
// "Image.color.a" for example, so a clip can fade a tint without touching its hue.
template <class C>
void registerColour(const std::string& type) {
    registerAnimatableFloat<C>(
        type + ".color.r", [](const C& c) { return c.color.r; },
        [](C& c, float v) { c.color.r = v; });
    registerAnimatableFloat<C>(
        type + ".color.g", [](const C& c) { return c.color.g; },
        [](C& c, float v) { c.color.g = v; });
    registerAnimatableFloat<C>(
        type + ".color.b", [](const C& c) { return c.color.b; },
        [](C& c, float v) { c.color.b = v; });
    registerAnimatableFloat<C>(
        type + ".color.a", [](const C& c) { return c.color.a; },
        [](C& c, float v) { c.color.a = v; });
}

// What animation clips may drive on the drawing components: tints and alpha, the sprite
// shown, and the material values of an object's own material.
void registerRenderAnimatables() {
    registerColour<SpriteRenderer>("SpriteRenderer");
    registerColour<ui::Image>("Image");
    registerColour<ui::Text>("Text");
    // Takes a setter alone: a clip puts a sprite name in, and no value is read back.
    registerAnimatableText<SpriteRenderer>(
        "SpriteRenderer.sprite",
        [](SpriteRenderer& s, const std::string& v) { s.sprite.name = v; });
    // The value's name reaches both functions as `p`, so one registration serves any float of the
    // material, such as the "_MyRange" of a cut mark.
    registerAnimatableFloatParameter<SpriteRenderer>(
        "SpriteRenderer.material",
        [](const SpriteRenderer& s, const std::string& p) { return s.getFloat(p); },
        [](SpriteRenderer& s, const std::string& p, float v) { s.setFloat(p, v); });
    registerAnimatableFloat<ui::Image>(
        "Image.fillAmount", [](const ui::Image& i) { return i.fillAmount; },
        [](ui::Image& i, float v) { i.fillAmount = v; });
    // Interface elements slide in canvas units, whatever the screen's size.
    registerAnimatableFloat<ui::RectTransform>(
        "RectTransform.anchoredPosition.x",
        [](const ui::RectTransform& r) { return r.anchoredPosition.x; },
        [](ui::RectTransform& r, float v) { r.anchoredPosition.x = v; });
    registerAnimatableFloat<ui::RectTransform>(
        "RectTransform.anchoredPosition.y",
        [](const ui::RectTransform& r) { return r.anchoredPosition.y; },
        [](ui::RectTransform& r, float v) { r.anchoredPosition.y = v; });
}

}  // namespace

void registerRenderTypes(TypeRegistry& registry) {
    registerComponents<Camera, SpriteRenderer, SpriteMask, ParticleSystem, ui::Canvas,
                       ui::RectTransform, ui::AspectRatioFitter, ui::Image, ui::Text, ui::Button,
                       ui::EventSystem>(registry);
    registerRenderAnimatables();
}

}  // namespace eng
