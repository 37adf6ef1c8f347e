/*
 * Adds the sound component types to the registry it is given, in three calls that share that
 * registry. The types are template arguments, so each one's full declaration comes in through the
 * headers included here.
 */
#include "game/game_registration.h"
#include "game/sound/audio_pause_manager.h"
#include "game/sound/continuous_sounds.h"
#include "game/sound/one_shot_sounds.h"
#include "game/sound/tool_sounds.h"

namespace kc {

void registerSoundTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<LocalSound, LocalSoundNew, audioReaction, soundButtonRestart,
                            PlaySoundOnClick, ButtonSound, DoorSound>(registry);
    eng::registerComponents<CollisionSound, SoundOnCollision, VelocitySound, WaterSound>(registry);
    eng::registerComponents<DragLinearSound, DragLinearGrabSound, CarotteGrateSound,
                            ProgressTimerAudio, AudioPauseManager>(registry);
}

}  // namespace kc
