/*
 * Turns the pressure that GrateCarrot writes into `overlap` into a small shift of the picture. The
 * shift follows pressure at once but returns at a fixed speed, and the grater's own transform,
 * which the contact test uses, is not moved.
 */
#include "game/kitchen/grating/grater.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace kc {

float Grater::WidthAt(float t) const {
    // Halfway along, widths 3 and 2.5 give 2.75.
    return widthBottom + (widthTop - widthBottom) * std::clamp(t, 0.0f, 1.0f);
}

void Grater::update() {
    const float dt = eng::engine().time.deltaTime;
    if (overlap > 0) {
        // An overlap of 0.5 with maxInfluence 0.1 shifts the picture by 0.1.
        offset = std::min(maxInfluence, overlap);
    } else {
        const float step = kReturnSpeed * dt;
        // Works from either side of 0 and stops there, so the picture does not swing past its rest
        // place.
        offset = offset > 0 ? std::max(0.0f, offset - step) : std::min(0.0f, offset + step);
    }
    // Only on a change: a moved transform is synced into physics again.
    if (eng::GameObject* s = spriteObj.get()) {
        const eng::Vec3 p{offset, 0, 0};
        const eng::Vec3 now = s->transform().localPosition();
        if (now.x != p.x || now.y != p.y || now.z != p.z) s->transform().setLocalPosition(p);
    }
}

}  // namespace kc
