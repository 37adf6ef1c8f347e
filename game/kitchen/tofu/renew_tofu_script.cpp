/*
 * Plays the set-down sound, makes a new block from the template and hands it to the
 * CutSceneManager as the current one.
 */
#include "game/kitchen/tofu/renew_tofu_script.h"

#include "audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "game/kitchen/tofu/cut_scene_manager.h"

namespace kc {

void renew_tofu_script::start() {
    // Its own picture is for placing it in the scene only.
    if (auto* r = gameObject().getComponent<eng::SpriteRenderer>()) r->setEnabled(false);
}

void renew_tofu_script::Posey() {
    audio::AudioSystem::Play(pozSound, gameObject(), 1, 1);
    const eng::GameObject* tpl = tofuTemplate.get();
    if (!tpl) {
        eng::logWarning(describeSelf() + ": no tofuTemplate to bring a new block from");
        return;
    }
    eng::GameObject* block = eng::engine().instantiate(*tpl);
    // Without a manager in the scene the block is still made, but nothing here records it as the
    // current one.
    if (auto* manager = eng::engine().findObjectOfType<CutSceneManager>())
        manager->currentCutGroup = block;
}

}  // namespace kc
