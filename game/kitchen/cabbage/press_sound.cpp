/*
 * Plays the set sound at the moment of a pointer press, but only while the component is active and
 * enabled.
 */
#include "game/kitchen/cabbage/press_sound.h"

#include "audio/audio_system.h"

namespace kc {

void PressSound::OnPointerDown(InputHandle&) {
    if (isActiveAndEnabled()) audio::AudioSystem::Play(sound, gameObject(), 1, 1);
}

}  // namespace kc
