// The object whose animation brings a fresh tofu block onto the board. The animation calls
// Posey() when the block is set down; the block itself is then made from the template.
#pragma once

#include "audio/sound_definition.h"
#include "engine/core/component.h"

namespace kc {

class renew_tofu_script : public eng::Component {
    KC_COMPONENT(renew_tofu_script)
public:
    eng::Ref<eng::GameObject> knifeReset;
    eng::AssetRef<audio::SoundDefinition> pozSound;
    eng::Ref<eng::GameObject> tofuTemplate;  // a whole block

    static void describe(eng::Fields<renew_tofu_script>& f) {
        KC_FIELDS(f, knifeReset, pozSound, tofuTemplate);
        f.method("Posey", &renew_tofu_script::Posey);
    }
    void start() override;
    /// The block is set down: a new one from the template becomes the block on the board.
    void Posey();
};

}  // namespace kc
