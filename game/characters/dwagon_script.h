// A dragon that breathes fire while a finger holds it, and its big flame when the step's task
// is won. Its object is tagged "dwagon"; below it are two animators, the dragon's first and
// the flame's second, both with the bool "faya"; the dragon's also has "ulti_faya".
//
// The press is tracked through the pressing InputHandle. Handles are pooled and go straight
// back into service for the next pointer, so the handle's inputId is kept with it and a
// handle that now serves another pointer counts as released.
#pragma once

#include "audio/sound_definition.h"
#include "engine/core/component.h"
#include "input/input_handle.h"
#include "input/pointer_events.h"

namespace eng {
class Animator;
}

namespace kc {

class DwagonScript : public eng::Component,
                     public ICustomPointerDownEvent,
                     public ICustomPointerUpEvent {
    KC_COMPONENT(DwagonScript)
public:
    /// The tag that the step state looks for to call FAYA() on success.
    static constexpr const char* kTag = "dwagon";

    eng::Ref<eng::Animator> dragNim;              // found on the first frame
    eng::Ref<eng::Animator> fayaNim;              // found on the first frame
    eng::Ref<InputHandle> activeHandle;           // the pointer holding the dragon, while held
    int activeInputId = -2;                       // which pointer activeHandle served when pressed
    eng::AssetRef<audio::SoundDefinition> sound;  // the fire, played at each press

    static void describe(eng::Fields<DwagonScript>& f);

    /// The big flame, for good: nothing here turns "ulti_faya" off again.
    void FAYA();
    void StartFaya();
    void StopFaya();

    void OnPointerDown(InputHandle& handle) override;
    void OnPointerUp(InputHandle& handle) override;
    void start() override;
    void update() override;
};

}  // namespace kc
