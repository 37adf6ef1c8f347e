// Plays one sound definition, riding along with its object, for as long as the component is
// enabled: started when enabled, stopped with the definition's fade-out when disabled.
//
//   { "type": "SoundSource", "soundDefinition": "sounds/definitions/ratchet_tick.json",
//     "startVolume": 0.2, "randomizeStart": true }
//
// Other components on the object steer the sound through instance() (normalizedVolume,
// normalizedPitch). instance() is nullptr when the play was refused and once the sound has
// ended, so the source never steers a pooled instance that has moved on to another sound.
#pragma once

#include "audio/sound_definition.h"
#include "audio/sound_instance.h"
#include "audio/sound_ref.h"
#include "engine/core/component.h"

namespace kc::audio {

class SoundSource : public eng::Component {
    KC_COMPONENT(SoundSource)
public:
    eng::AssetRef<SoundDefinition> soundDefinition;
    float startVolume = 1;  ///< normalised volume at start, 0 to 1
    float startPitch = 1;   ///< normalised pitch at start, 0 to 1
    /// Start at a random point of the clip (several sources then do not sound in step).
    bool randomizeStart = false;

    /// The instance started when enabled, while it lives; else nullptr.
    SoundInstance* instance() const { return instance_.get(); }

    static void describe(eng::Fields<SoundSource>& f);
    void onEnable() override;
    void onDisable() override;

private:
    SoundRef instance_{"instance"};  // runtime state, not a setting
};

}  // namespace kc::audio
