// A soft item on the rolling board that squishes when pressed and springs back when let go
// (or when the finger slides off after pressing it). An item named "top" also squishes now and
// then by itself, so the board never stands still.
#pragma once

#include <string>

#include "audio/sound_definition.h"
#include "engine/core/component.h"
#include "engine/core/sequence.h"
#include "input/pointer_events.h"

namespace eng {
class Animator;
}

namespace kc {

class RollSqweeshScript : public eng::Component,
                          public ICustomPointerDownEvent,
                          public ICustomPointerUpEvent,
                          public ICustomPointerOutEvent {
    KC_COMPONENT(RollSqweeshScript)
public:
    static constexpr float kIdleSquishSeconds = 0.2f;

    eng::Ref<eng::Animator> anim;  // the parent's animator, found on the first frame
    std::string triggerName;
    float minRangeWaitingTime = 5;
    float maxRangeWaitingTime = 20;
    eng::AssetRef<audio::SoundDefinition> soundDown;
    eng::AssetRef<audio::SoundDefinition> soundUp;
    bool isPressed = false;  // pressed by a pointer and not yet let go

    static void describe(eng::Fields<RollSqweeshScript>& f);

    void Down();
    void Up();
    void OnPointerDown(InputHandle& handle) override;
    void OnPointerUp(InputHandle& handle) override;
    void OnPointerOut(InputHandle& handle) override;

    eng::Sequence IdleSquish();

    void start() override;
};

}  // namespace kc
