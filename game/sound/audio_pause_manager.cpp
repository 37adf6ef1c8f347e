#include "game/sound/audio_pause_manager.h"

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_service.h"
#include "engine/core/log.h"
#include "game/flow/game_state.h"

namespace kc {

void AudioPauseManager::describe(eng::Fields<AudioPauseManager>& f) {
    KC_FIELDS(f, paused, playing);
    f.check(
        "paused", [](const AudioPauseManager& m) { return !m.paused.name.empty(); }, "a name");
    f.check(
        "playing", [](const AudioPauseManager& m) { return !m.playing.name.empty(); }, "a name");
}

// The snapshots are made in the mixer once; a group the mixer lacks is a data fault, logged.
void AudioPauseManager::start() {
    eng::AudioService* service = eng::AudioService::current();
    if (!service) return;
    eng::AudioMixer& mixer = service->mixer();
    for (const MixerSnapshot* s : {&paused, &playing}) {
        std::vector<std::pair<eng::GroupId, float>> volumes;
        for (const auto& v : s->volumes) {
            const eng::GroupId g = mixer.findGroup(v.group);
            if (g.index < 0) {
                eng::logError(describeSelf() + ": snapshot \"" + s->name +
                              "\" names the mixer group \"" + v.group + "\", which is not there");
                continue;
            }
            volumes.emplace_back(g, v.volume);
        }
        mixer.addSnapshot(s->name, std::move(volumes));
    }
    defined_ = true;
}

void AudioPauseManager::update() {
    eng::AudioService* service = eng::AudioService::current();
    const GameState* gs = GameState::instance.get();
    if (!defined_ || !service || !gs) return;
    eng::AudioMixer& mixer = service->mixer();
    const eng::SnapshotId target = mixer.findSnapshot(gs->isPaused ? paused.name : playing.name);
    if (!target) return;
    // Asked every frame; the mixer lets a transition to the same target run on.
    mixer.transitionTo(target, kTransitionSeconds);
}

}  // namespace kc
