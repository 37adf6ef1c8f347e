// Points the idle hand at the cabbage's front leaf: it takes the leaf near its tip and pulls
// it outwards, past the angle at which it tears. When that leaf is gone the hand moves on to
// the next; with no living leaf left it stays away.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace kc {

class ChouMoveScript;
class IdleDemonstration;
class Leaf;

class FrontLeafDemonstration : public eng::Component {
    KC_COMPONENT(FrontLeafDemonstration)
public:
    eng::Ref<ChouMoveScript> cabbage;
    eng::Ref<IdleDemonstration> demonstration;
    eng::Vec2 grip{0, 1.8f};  // where the hand takes the leaf, leaf-local (pivot at the origin)
    float pullDegrees = 45;   // how far outwards it pulls it

    eng::Ref<Leaf> shownLeaf;  // the leaf the hand shows now

    static void describe(eng::Fields<FrontLeafDemonstration>& f);

    void lateUpdate() override;
};

}  // namespace kc
