/*
 * Keeps one piece of music playing and moves its volume gradually. SceneMusic asks for a piece
 * through the shared instance, Play() swaps the sound if needed, and update() steers level toward
 * the target set by pause and voices. A new sound starts at the current level, so a change during
 * speech stays ducked.
 */
#include "game/music/music_player.h"

#include <algorithm>

#include "audio/audio_system.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/flow/game_state.h"

namespace kc {

eng::Ref<MusicPlayer> MusicPlayer::instance;

void MusicPlayer::describe(eng::Fields<MusicPlayer>& f) {
    KC_FIELDS(f, duckedLevel, duckSeconds, riseSeconds);
    KC_STATE(f, current, level);
}

void MusicPlayer::awake() {
    instance = this;
}

void MusicPlayer::onDestroy() {
    // Another player may have taken the instance since, and must keep it.
    if (instance == this) instance = nullptr;
}

void MusicPlayer::Play(const eng::AssetRef<audio::SoundDefinition>& music) {
    // The same music asked for again plays on without a restart, but starts anew if its sound is
    // gone.
    if (music == current && (playing.get() || !music)) return;
    audio::AudioSystem::StopAndDestroy(playing);
    playing.reset();
    current = music;
    if (!music) return;
    // Kept alive through the game's pause: the bed is silenced by its level instead.
    if (audio::SoundInstance* s = audio::AudioSystem::Play(music, gameObject(), level, 1)) {
        s->keepAliveWhenPaused = true;
        playing = s;
    }
}

float MusicPlayer::targetLevel() const {
    if (const GameState* gs = GameState::instance.get(); gs && gs->isPaused) return 0;
    for (eng::Component* c :
         eng::engine().enabledComponents(eng::componentTypeInfo<eng::AudioSource>())) {
        const auto* source = static_cast<const eng::AudioSource*>(c);
        if (source->group == "voices" && source->isPlaying()) return duckedLevel;
    }
    return 1;
}

void MusicPlayer::update() {
    const float target = targetLevel();
    const float dt = eng::engine().time.unscaledDeltaTime;
    const float seconds = target < level ? duckSeconds : riseSeconds;
    // The seconds are for the full range: from level 1 to 0.4 with duckSeconds 0.5 and dt 0.1, the
    // step is 0.2 and takes three frames. A time of 0 gives step 1, a jump at once.
    const float step = seconds > 0 ? dt / seconds : 1;
    level = target < level ? std::max(target, level - step) : std::min(target, level + step);
    if (audio::SoundInstance* s = playing.get()) s->normalizedVolume = level;
}

void SceneMusic::onEnable() {
    if (MusicPlayer* player = MusicPlayer::instance.get()) player->Play(music);
}

}  // namespace kc
