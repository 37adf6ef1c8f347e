/*
 * At start it collects the piece's path points and sets the progress to untouched. From then on
 * each frame turns the points and cutProgress into the material values behind the cut mark.
 * GetLine reads the same points for callers that need the line in world coordinates.
 */
#include "game/kitchen/tofu/tofu_touch_script.h"

#include "engine/render/sprite_renderer.h"

namespace kc {

void TofuTouchScript::describe(eng::Fields<TofuTouchScript>& f) {
    KC_FIELDS(f, debugColors, startCutPadding);
    KC_STATE(f, cutProgress, state, knifePath);
    f.check(
        "startCutPadding", [](const TofuTouchScript& t) { return t.startCutPadding >= 0; },
        "a padding of 0 or more");
}

bool TofuTouchScript::GetLine(eng::Vec2& p0, eng::Vec2& p1) const {
    if (knifePath.size() < 2) return false;
    const eng::GameObject* a = knifePath[0].get();
    const eng::GameObject* b = knifePath[1].get();
    if (!a || !b) return false;
    const eng::Vec3 wa = a->transform().position(), wb = b->transform().position();
    p0 = {wa.x, wa.y};
    p1 = {wb.x, wb.y};
    // A line of no length has no direction to cut along.
    return (p1 - p0).sqrLength() > 1e-8f;
}

void TofuTouchScript::start() {
    // Untouched is a negative value, -0.2 with the default padding, so hasCutStarted() stays false
    // until the progress is raised.
    cutProgress = -startCutPadding;
    knifePath.clear();  // a copy of a live piece brings the original's points along
    for (const auto& child : gameObject().children()) {
        if (child->name() != kKnifePathName) continue;
        // Child order gives the path order, and the first child of this name ends the search.
        for (const auto& point : child->children()) knifePath.emplace_back(point.get());
        break;
    }
}

void TofuTouchScript::update() {
    auto* sprite = gameObject().getComponent<eng::SpriteRenderer>();
    if (!sprite) return;
    if (!knifePath.empty()) {
        // The material gets heights relative to the piece: with the piece at y 2 and its first
        // point at y 3.5, _Min is 1.5.
        const float y = transform().position().y;
        if (const eng::GameObject* first = knifePath.front().get())
            sprite->setFloat("_Min", first->transform().position().y - y);
        if (const eng::GameObject* last = knifePath.back().get())
            sprite->setFloat("_Max", last->transform().position().y - y);
    }
    sprite->setFloat("_MyRange", cutProgress);
    if (debugColors) {
        switch (state) {
            case State::Cutting:
                sprite->color = {1, 0, 0, 1};
                break;
            case State::FinishedCutting:
                sprite->color = {0, 1, 0, 1};
                break;
            case State::Ejected:
                sprite->color = {0, 0, 1, 1};
                break;
            // ReadyForCutting lands here and shows the sprite untinted.
            default:
                sprite->color = {1, 1, 1, 1};
                break;
        }
    }
}

}  // namespace kc
