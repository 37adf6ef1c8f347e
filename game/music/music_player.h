// The music bed of each family of scenes. The main scene's MusicPlayer plays one loop for the
// whole run: a scene's SceneMusic names its family's loop, and a different one crossfades in
// while the same one plays on through the switch. The bed ducks under voice lines and falls
// silent while the game is paused; its level follows on real time, so it moves during pause.
#pragma once

#include "audio/sound_definition.h"
#include "audio/sound_ref.h"
#include "engine/core/component.h"

namespace kc {

class MusicPlayer : public eng::Component {
    KC_COMPONENT(MusicPlayer)
public:
    static eng::Ref<MusicPlayer> instance;  // set when it wakes

    float duckedLevel = 0.35f;  // under a voice line
    float duckSeconds = 0.15f;  // to get under a starting voice line
    float riseSeconds = 0.8f;   // back up once it ends

    eng::AssetRef<audio::SoundDefinition> current;
    audio::SoundRef playing{"playing"};
    float level = 1;  // the bed's level now, 0 to 1

    static void describe(eng::Fields<MusicPlayer>& f);

    /// Plays `music` unless it plays already; the loop before fades out. None: silence.
    void Play(const eng::AssetRef<audio::SoundDefinition>& music);
    /// The level the bed heads for this frame.
    float targetLevel() const;

    void awake() override;
    void update() override;
    void onDestroy() override;
};

/// A scene's music: asks the MusicPlayer for it when enabled.
class SceneMusic : public eng::Component {
    KC_COMPONENT(SceneMusic)
public:
    eng::AssetRef<audio::SoundDefinition> music;
    static void describe(eng::Fields<SceneMusic>& f) { KC_FIELDS(f, music); }
    void onEnable() override;
};

}  // namespace kc
