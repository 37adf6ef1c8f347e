#include "game/kitchen/cabbage/front_leaf_demonstration.h"

#include <cmath>

#include "game/kitchen/cabbage/chou_move_script.h"
#include "game/kitchen/cabbage/leaf.h"
#include "game/ui/idle_demonstration.h"

namespace kc {

void FrontLeafDemonstration::describe(eng::Fields<FrontLeafDemonstration>& f) {
    KC_FIELDS(f, cabbage, demonstration, grip, pullDegrees);
    KC_STATE(f, shownLeaf);
}

void FrontLeafDemonstration::lateUpdate() {
    ChouMoveScript* chou = cabbage.get();
    IdleDemonstration* demo = demonstration.get();
    if (!chou || !demo) return;
    Leaf* front = nullptr;
    for (const auto& l : chou->leaves)
        if (l && l->isAlive()) {
            front = l.get();
            break;
        }
    // The last leaf falls by itself: nothing left to show.
    if (!front || chou->GetAliveCount() < 2) {
        if (demo->enabled()) demo->setEnabled(false);
        shownLeaf = nullptr;
        return;
    }
    if (front == shownLeaf.get()) return;
    shownLeaf = front;
    // Outwards is the side the leaf leans to; a leaf standing straight goes right.
    const float turn = -front->GetCurrentDir() * pullDegrees * 3.14159265f / 180;
    const eng::Vec2 pulled{grip.x * std::cos(turn) - grip.y * std::sin(turn),
                           grip.x * std::sin(turn) + grip.y * std::cos(turn)};
    demo->target = &front->gameObject();
    demo->path.assign({grip, pulled});
    if (!demo->enabled()) demo->setEnabled(true);
}

}  // namespace kc
