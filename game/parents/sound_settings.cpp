/*
 * Turns two saved percentages into mixer gains. The group layout is set up once in awake; after
 * that apply runs each frame and returns early while neither percentage has changed. Without an
 * audio service in awake, ready_ stays false and update does nothing.
 */
#include "game/parents/sound_settings.h"

#include <algorithm>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/flow/persistent_data.h"

namespace kc {

float SoundSettings::Gain(int percent) {
    // 50 becomes 0.5 * 0.5 = 0.25. Clamping comes first, since -50 would otherwise square to the
    // same 0.25.
    const float p = float(std::clamp(percent, 0, 100)) / 100.0f;
    return p * p;
}

void SoundSettings::awake() {
    eng::AudioService* service = eng::AudioService::current();
    if (!service) return;
    eng::AudioMixer& mixer = service->mixer();
    const eng::GroupId music = mixer.findGroup("music");
    if (music.index < 0) {
        eng::logError(describeSelf() + ": the mixer has no \"music\" group; music follows sound");
    } else if (mixer.findGroup(kMusicSettingGroup).index < 0) {
        // Made only when the mixer lacks it, so another awake on the same mixer does not stack a
        // second group above the music.
        const eng::GroupId setting = mixer.addGroup(kMusicSettingGroup);
        mixer.setGroupParent(setting, eng::GroupId{-1});
        mixer.setGroupParent(music, setting);
    }
    ready_ = true;
    apply();
}

void SoundSettings::update() {
    if (ready_) apply();
}

void SoundSettings::apply() {
    const int sound = PersistentData::SoundVolume();
    const int music = PersistentData::MusicVolume();
    // Both applied values start at -1, so the first call goes through for any percentages from 0
    // up.
    if (sound == appliedSound && music == appliedMusic) return;
    eng::AudioService* service = eng::AudioService::current();
    if (!service) return;
    eng::AudioMixer& mixer = service->mixer();
    mixer.setGroupVolume(eng::kMasterGroup, Gain(sound));
    const eng::GroupId setting = mixer.findGroup(kMusicSettingGroup);
    if (setting.index >= 0) mixer.setGroupVolume(setting, Gain(music));
    // Noted only once a service was found; a call without one leaves them old and the next frame
    // tries again.
    appliedSound = sound;
    appliedMusic = music;
    eng::engine().trace("settings.volumes", {{"sound", sound}, {"music", music}});
}

}  // namespace kc
