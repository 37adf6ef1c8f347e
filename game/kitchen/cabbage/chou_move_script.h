// The cabbage: orders its leaves front to back, lets the others sway with the torque of the
// held one, lets only the front leaf be taken by a finger sliding onto it, and ends the step
// when a single leaf is left, which then falls off by itself.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kc {

class Leaf;
class TaskMessageSequence;

class ChouMoveScript : public eng::Component {
    KC_COMPONENT(ChouMoveScript)
public:
    std::vector<eng::Ref<Leaf>> leaves;  // front (lowest world z) first, filled on the first frame

    static void describe(eng::Fields<ChouMoveScript>& f);

    int GetAliveCount() const;

    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;

private:
    eng::Ref<TaskMessageSequence> messages_;
    bool reportedNoMessages_ = false;
};

}  // namespace kc
