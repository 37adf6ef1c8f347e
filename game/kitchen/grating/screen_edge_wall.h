// Keeps a wall just outside one edge of the main camera's picture, whatever the screen's
// shape, so that a thrown carrot always comes back into view. The wall's collider is the
// scene's; this places its object `outside` units beyond the edge (half the wall's thickness
// puts its inner face on the edge). The other coordinate is left as the scene set it.
#pragma once

#include "engine/core/component.h"

namespace kc {

class ScreenEdgeWall : public eng::Component {
    KC_COMPONENT(ScreenEdgeWall)
public:
    enum class Side { Left = 0, Right = 1, Bottom = 2, Top = 3 };
    Side side = Side::Left;
    float outside = 0.5f;  // units beyond the edge

    static void describe(eng::Fields<ScreenEdgeWall>& f) { KC_FIELDS(f, side, outside); }

    void onEnable() override { place(); }
    void update() override { place(); }

private:
    void place();
};

}  // namespace kc

KC_ENUM(kc::ScreenEdgeWall::Side, {"Left", 0}, {"Right", 1}, {"Bottom", 2}, {"Top", 3})
