// A scene component that plays one clip through its own mixer source, placed at its
// object's world position. The fields are its settings; changes to them take effect by the
// end of the frame (play() and setTime() apply them at once).
//
//   { "type": "AudioSource", "clip": "sounds/ding.ogg", "group": "effects",
//     "spatialBlend": 1, "minDistance": 50, "maxDistance": 400, "playOnAwake": true }
//
// Disabling the component or deactivating its object stops the sound; destroying it frees
// the source. Without an AudioService in the engine every operation does nothing.
#pragma once

#include <string>

#include "engine/audio/audio_clip_asset.h"
#include "engine/audio/audio_types.h"
#include "engine/core/component.h"

namespace eng {

class AudioMixer;

class AudioSource : public Component {
    KC_COMPONENT(AudioSource)
public:
    AssetRef<AudioClipAsset> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    float spatialBlend = 0;   ///< 0 plain stereo, 1 positional
    float minDistance = 50;   ///< scene units: full volume up to here
    float maxDistance = 400;  ///< silent from here on (linear roll-off)
    /// Mixer group by name ("master", "effects", "voices", "music", or one the game added);
    /// an unknown name logs one warning and plays through the master.
    std::string group = "master";
    int priority = 128;  ///< lower is kept first when a voice limit is set
    bool playOnAwake = false;

    static void describe(Fields<AudioSource>& f);

    /// Plays the clip after `delaySeconds`; it counts as playing from now on.
    void play(double delaySeconds = 0);
    void stop();
    bool isPlaying() const;
    /// Playback position in seconds (read and write).
    double time() const;
    void setTime(double seconds);
    /// Pushes the fields to the mixer now; the service does it every frame anyway.
    void apply();
    SourceId id() const { return id_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    AudioMixer* mixer() const;
    SourceId id_;
    bool warnedGroup_ = false;
};

/// Marks the object whose position and rotation positional sound is heard from (the main
/// camera). With several, the first enabled one counts.
class AudioListener : public Component {
    KC_COMPONENT(AudioListener)
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace eng
