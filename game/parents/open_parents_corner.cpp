/*
 * Ties a button tap to the parental gate, and the gate's callback to a scene load.
 */
#include "game/parents/open_parents_corner.h"

#include "engine/core/log.h"
#include "game/donation/parental_gate.h"
#include "game/flow/game_scene_manager.h"

namespace kc {

void OpenParentsCorner::Open() {
    ParentalGate* g = gate.get();
    if (!g) {
        eng::logError(describeSelf() +
                      ": field \"gate\" must name the parental gate; the corner stays shut");
        return;
    }
    // The callback may run after this object is gone, so it holds a Ref and tests it, and looks
    // the scene manager up only at that moment.
    g->Ask([self = eng::Ref<OpenParentsCorner>(this)] {
        GameSceneManager* manager = GameSceneManager::instance.get();
        if (self && manager) manager->LoadScene(self->scene, self.get());
    });
}

void OpenParentsCorner::onEnable() {
    listener_.attach(*this, [self = eng::Ref<OpenParentsCorner>(this)] {
        if (self) self->Open();
    });
}

void OpenParentsCorner::onDisable() {
    listener_.detach();
}

}  // namespace kc
