// The start dial. The player grabs it and winds it back, clockwise only; the dial follows at
// a limited speed and, as it passes each mask of its ring, switches that mask on with a tick.
// When the last mask is on it snaps to zero, the splash decorations play, a chime sounds and
// two seconds of game time later the game starts and the first recipe step opens.
//
// Angles are degrees, counter-clockwise positive about the view axis. The dial only ever
// winds down from 359 towards 0, so a mask placed straight up (angle 0) can never light.
// The referenced objects belong to the dial's scene; the component owns none of them.
#pragma once

#include <string>

#include "audio/sound_definition.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/sequence.h"
#include "input/pointer_events.h"

namespace eng {
class SpriteMask;
}

namespace kc {

class TurningButtonScript : public eng::Component,
                            public ICustomPointerGrabEvent,
                            public ICustomPointerGrabEventSettings {
    KC_COMPONENT(TurningButtonScript)
public:
    /// Degrees the dial may catch up per physics step.
    static constexpr float kCatchUpPerStep = 11;
    /// A pointer move of this many degrees or more between two grab updates is ignored.
    static constexpr float kMaxStepDegrees = 60;
    /// Game seconds between completion and the start of the game.
    static constexpr float kStartDelay = 2;

    eng::Ref<eng::SpriteMask> lastMask;  // its switching on completes the dial
    eng::Ref<eng::GameObject> masks;     // each child carries one mask, off at first
    float currentAngle = 359;            // the angle shown
    float angleGoal = 359;               // where the dial is heading; only lowered
    float angleOffset = 0;               // dial minus pointer angle at grab start
    bool finished = false;
    eng::Ref<eng::GameObject> touteEclaboussures;         // each child's animator gets the feedback
    eng::AssetRef<audio::SoundDefinition> rewindSound;    // once per mask switched on
    eng::AssetRef<audio::SoundDefinition> completeSound;  // at completion

    static void describe(eng::Fields<TurningButtonScript>& f);

    bool grabEnabled() const override { return true; }
    bool grabOnPressed() const override { return true; }
    void OnStartGrab(InputHandle& handle) override;
    void OnUpdateGrab(InputHandle& handle) override;
    void OnEndGrab(InputHandle&) override {}

    /// The angle of a world point seen from the dial's world position, degrees.
    float GetMouseAngle(eng::Vec2 mouseWorldPos) const;
    /// The signed shortest turn from `from` to `to`, in (-180, 180].
    static float DeltaAngle(float from, float to);
    /// A mask's place on the ring from its local position: 0 straight up, growing
    /// counter-clockwise, in [0, 360).
    static float MaskAngle(eng::Vec3 localPosition);

    /// Waits, saves that the game was started, starts the game state's session and opens
    /// the recipe's first step. Without a game state, or with an empty recipe, it logs a
    /// warning and the player stays on the dial.
    eng::Sequence StartNextScene();

    /// Warns once about missing scene references (the dial could never complete).
    void start() override;
    void fixedUpdate() override;
    void update() override;
};

}  // namespace kc
