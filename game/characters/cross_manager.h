// The recipe list of the result scenes: the steps done show crossed out at once, and a
// second later the step just done is crossed out with a sound. Its children are the list's
// entries in order, each with an animator ("crossed", "crossing").
#pragma once

#include "audio/sound_definition.h"
#include "engine/core/component.h"

namespace kc {

class CrossManager : public eng::Component {
    KC_COMPONENT(CrossManager)
public:
    eng::AssetRef<audio::SoundDefinition> crossSound;
    static void describe(eng::Fields<CrossManager>& f) { KC_FIELDS(f, crossSound); }
    /// The entry to cross out now, in [0, entries): a step's count past the list's end
    /// crosses the last entry.
    static int CountFor(int crossCount, int entries);
    void start() override;

private:
    eng::Sequence cross();
};

}  // namespace kc
