// A dragon that breathes fire while a finger holds it, and its big flame when the step's task
// is won. Its object is tagged "dwagon". The scene (or template) names its two animators,
// the dragon's (`dragNim`) and the flame's (`fayaNim`), both with the bool "faya"; the
// dragon's also has "ulti_faya". Named, they cannot swap when the dragon gains another
// animator or its children are reordered.
//
// The press is tracked through the pressing InputHandle, held by an InputHandleRef: handles
// are pooled and go straight back into service for the next pointer, and the reference reads
// as none once its handle was released, whichever pointer it serves now.
#pragma once

#include "audio/sound_definition.h"
#include "engine/core/component.h"
#include "input/input_handle.h"
#include "input/input_handle_ref.h"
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

    eng::Ref<eng::Animator> dragNim;              // the dragon's animator, set in the scene
    eng::Ref<eng::Animator> fayaNim;              // the flame's animator, set in the scene
    InputHandleRef activeHandle{"activeHandle"};  // the pointer holding the dragon (state)
    eng::AssetRef<audio::SoundDefinition> sound;  // the fire, played at each press

    static void describe(eng::Fields<DwagonScript>& f);

    /// The big flame, for good: nothing here turns "ulti_faya" off again.
    void FAYA();
    void StartFaya();
    void StopFaya();

    void OnPointerDown(InputHandle& handle) override;
    void OnPointerUp(InputHandle& handle) override;
    /// Warns once for each animator the scene did not name; the fire goes on without it.
    void start() override;
    void update() override;

private:
    bool holding_ = false;  // a press began here and its end has not been seen yet
};

}  // namespace kc
