// The grater the carrot is rubbed on. Its surface lies in its own local space: x runs along
// it from `min` to `max`, y across it; the band that counts as "on the grater" is
// `widthBottom` wide at `min` and `widthTop` wide at `max`, centred on y = 0. While a carrot
// presses into the band its picture gives a little along x, and springs back when let be.
#pragma once

#include "engine/core/component.h"

namespace kc {

class Grater : public eng::Component {
    KC_COMPONENT(Grater)
public:
    float widthTop = 2.5f;                // band width at the `max` end
    float widthBottom = 3;                // band width at the `min` end
    float min = 0;                        // local x of the grater's start: strokes toward it grate
    float max = 1;                        // local x of the grater's end
    eng::Ref<eng::GameObject> spriteObj;  // the picture, shifted by `offset`
    float overlap = 0;          // how deep the carrot presses into the band (GrateCarrot writes it)
    float offset = 0;           // the picture's current shift along local x
    float maxInfluence = 0.1f;  // the largest shift

    /// How fast the picture returns when nothing presses on it, units per second.
    static constexpr float kReturnSpeed = 3;

    static void describe(eng::Fields<Grater>& f) {
        KC_FIELDS(f, widthTop, widthBottom, min, max, spriteObj, overlap, offset, maxInfluence);
        f.check(
            "max", [](const Grater& g) { return g.max != g.min; }, "a value other than min");
    }

    /// The band's width at along-parameter t (0 at `min`, 1 at `max`, clamped).
    float WidthAt(float t) const;

    void update() override;
};

}  // namespace kc
