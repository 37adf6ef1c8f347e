// Sounds played once on a touch, an animation event or a door's change of state. Each plays
// a sound definition at its own object through the audio library (a request may be refused:
// nothing plays then). LocalSound is the older form that plays plain clips on the object's
// own audio source.
#pragma once

#include "audio/sound_definition.h"
#include "engine/audio/audio_clip_asset.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "input/pointer_events.h"

namespace kc {

using SoundAsset = eng::AssetRef<audio::SoundDefinition>;

/// Clips on the object's own audio source, called by animation events. SonUn plays over
/// whatever the source plays; SonDeux starts the source's own clip again and plays over it.
class LocalSound : public eng::Component {
    KC_COMPONENT(LocalSound)
public:
    eng::AssetRef<eng::AudioClipAsset> sonUn;
    eng::AssetRef<eng::AudioClipAsset> sonDeux;
    eng::Ref<eng::AudioSource> source;  // the object's own, found on the first frame

    static void describe(eng::Fields<LocalSound>& f);
    void start() override;
    void SonUn();
    void SonDeux();

private:
    void playOver(const eng::AssetRef<eng::AudioClipAsset>& clip);
    eng::Ref<eng::AudioSource> overlay_;  // plays the one-shots over the own source
};

class LocalSoundNew : public eng::Component {
    KC_COMPONENT(LocalSoundNew)
public:
    SoundAsset sonUn, sonDeux;
    static void describe(eng::Fields<LocalSoundNew>& f);
    void SonUn();
    void SonDeux();
};

class audioReaction : public eng::Component {
    KC_COMPONENT(audioReaction)
public:
    SoundAsset audio1, audio2;
    static void describe(eng::Fields<audioReaction>& f);
    void firstAudioReaction();
    void secondAudioReaction();
};

class soundButtonRestart : public eng::Component {
    KC_COMPONENT(soundButtonRestart)
public:
    SoundAsset createSound, pressSound;
    static void describe(eng::Fields<soundButtonRestart>& f);
    void SonPosey();
    void SonClickey();
};

class PlaySoundOnClick : public eng::Component, public ICustomPointerDownEvent {
    KC_COMPONENT(PlaySoundOnClick)
public:
    SoundAsset sound;
    static void describe(eng::Fields<PlaySoundOnClick>& f);
    void OnPointerDown(InputHandle& handle) override;
};

/// A button's press and release. On an interface element the sound is placed in front of the
/// camera where the button shows on screen; it outlives a button that disappears.
class ButtonSound : public eng::Component,
                    public ICustomPointerDownEvent,
                    public ICustomPointerUpEvent {
    KC_COMPONENT(ButtonSound)
public:
    /// Interface sounds sit this far in front of the main camera.
    static constexpr float kInterfaceDepth = 10;
    SoundAsset downSound, upSound;
    static void describe(eng::Fields<ButtonSound>& f);
    void OnPointerDown(InputHandle& handle) override;
    void OnPointerUp(InputHandle& handle) override;
    /// Where the button's sounds play.
    eng::Vec3 soundPosition() const;

private:
    void play(const SoundAsset& sound);
};

/// The Door on the same object: a sound when it starts to open and when it has closed.
class DoorSound : public eng::Component {
    KC_COMPONENT(DoorSound)
public:
    SoundAsset openSound, closeSound;
    static void describe(eng::Fields<DoorSound>& f);
    void lateUpdate() override;
};

}  // namespace kc
