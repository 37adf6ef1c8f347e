/*
 * Moves a single pick between characters in two stages: a release only records the character in
 * the manager, and the manager's update() changes what is shown. Of several releases between two
 * updates, the last one counts.
 */
#include "game/characters/fire_human_animator_script.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace kc {

void FireHumanAnimatorScript::OnPointerUp(InputHandle&) {
    if (auto* manager = eng::engine().findObjectOfType<FireHumanAnimatorScriptManager>())
        manager->newObject = this;
    else
        eng::logWarning(describeSelf() + ": OnPointerUp: no FireHumanAnimatorScriptManager");
}

void FireHumanAnimatorScript::SetPicked(bool picked) {
    if (eng::GameObject* marker = myChildObj.get()) marker->setActive(picked);
    if (auto* anim = gameObject().getComponent<eng::Animator>()) anim->setBool("hands", picked);
}

void FireHumanAnimatorScriptManager::update() {
    if (newObject == currentObject) return;
    // The old pick may be none, at first or after Clear().
    if (FireHumanAnimatorScript* old = currentObject.get()) old->SetPicked(false);
    currentObject = newObject;
    if (FireHumanAnimatorScript* now = currentObject.get()) now->SetPicked(true);
}

}  // namespace kc
