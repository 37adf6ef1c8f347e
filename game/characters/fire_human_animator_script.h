// Characters that are picked one at a time: a release over a character makes it the scene
// manager's newest pick, and the manager moves the hands (the animator bool "hands" and the
// character's own marker object) over to it on its next frame.
#pragma once

#include "engine/core/component.h"
#include "input/pointer_events.h"

namespace kc {

class FireHumanAnimatorScript : public eng::Component, public ICustomPointerUpEvent {
    KC_COMPONENT(FireHumanAnimatorScript)
public:
    eng::Ref<eng::GameObject> myChildObj;  // shown while this character is the pick; may be none

    static void describe(eng::Fields<FireHumanAnimatorScript>& f) { KC_FIELDS(f, myChildObj); }
    void OnPointerUp(InputHandle& handle) override;
    /// Shows or hides this character as the pick.
    void SetPicked(bool picked);
};

/// One per scene.
class FireHumanAnimatorScriptManager : public eng::Component {
    KC_COMPONENT(FireHumanAnimatorScriptManager)
public:
    eng::Ref<FireHumanAnimatorScript> newObject;      // picked last; others may write it
    eng::Ref<FireHumanAnimatorScript> currentObject;  // shown as picked

    static void describe(eng::Fields<FireHumanAnimatorScriptManager>& f) {
        KC_STATE(f, newObject, currentObject);
        f.method("Clear", &FireHumanAnimatorScriptManager::Clear);
    }
    /// Forgets the pick; the hands leave on the next frame.
    void Clear() { newObject = nullptr; }
    void update() override;
};

}  // namespace kc
