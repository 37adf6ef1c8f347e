// A sound on every press of its object, so that taking a thing answers at once even where
// the thing's own component stays silent until something happens.
#pragma once

#include "audio/sound_definition.h"
#include "engine/core/component.h"
#include "input/pointer_events.h"

namespace kc {

class PressSound : public eng::Component, public ICustomPointerDownEvent {
    KC_COMPONENT(PressSound)
public:
    eng::AssetRef<audio::SoundDefinition> sound;

    static void describe(eng::Fields<PressSound>& f) { KC_FIELDS(f, sound); }

    void OnPointerDown(InputHandle& handle) override;
};

}  // namespace kc
