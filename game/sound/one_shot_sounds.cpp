/*
 * Turns animation calls, pointer events and door changes into sounds that play once. The plain
 * handlers pass their sound straight to AudioSystem::Play at full volume. LocalSound instead works
 * with audio sources on its object, ButtonSound first works out a place in the world for its
 * sound, and DoorSound watches the door's state machine each frame.
 */
#include "game/sound/one_shot_sounds.h"

#include <algorithm>

#include "audio/audio_system.h"
#include "engine/render/camera.h"
#include "engine/render/ui_canvas.h"
#include "game/ending/door.h"

namespace kc {

using audio::AudioSystem;

void LocalSound::describe(eng::Fields<LocalSound>& f) {
    KC_FIELDS(f, sonUn, sonDeux);
    KC_STATE(f, source);
    f.method("SonUn", &LocalSound::SonUn).method("SonDeux", &LocalSound::SonDeux);
}

void LocalSound::start() {
    // May stay empty: the one-shots then still play, but on an overlay with its default settings.
    source = gameObject().getComponent<eng::AudioSource>();
}

// A second source on the object carries the one-shots, so the own clip plays on under them.
void LocalSound::playOver(const eng::AssetRef<eng::AudioClipAsset>& clip) {
    if (!clip) return;
    // Made on first use and then kept. Both one-shots share it, so a new one takes the place of
    // one still playing. The spatial settings and group are copied only here; later changes to the
    // own source do not reach it.
    if (!overlay_) {
        overlay_ = gameObject().addComponent<eng::AudioSource>();
        if (source) {
            overlay_->spatialBlend = source->spatialBlend;
            overlay_->minDistance = source->minDistance;
            overlay_->maxDistance = source->maxDistance;
            overlay_->group = source->group;
        }
    }
    overlay_->clip = clip;
    overlay_->volume = 1;
    overlay_->loop = false;
    overlay_->apply();
    overlay_->play();
}

void LocalSound::SonUn() {
    playOver(sonUn);
}

void LocalSound::SonDeux() {
    // Rewinding makes the own clip and sonDeux start together. The restart happens even when
    // sonDeux is unset, as only playOver checks the clip.
    if (source) {
        source->stop();
        source->setTime(0);
        source->play();
    }
    playOver(sonDeux);
}

void LocalSoundNew::describe(eng::Fields<LocalSoundNew>& f) {
    KC_FIELDS(f, sonUn, sonDeux);
    // The quoted names stand apart from the C++ ones, so renaming a method does not change the
    // name it is registered under.
    f.method("SonUn", &LocalSoundNew::SonUn).method("SonDeux", &LocalSoundNew::SonDeux);
}
void LocalSoundNew::SonUn() {
    AudioSystem::Play(sonUn, gameObject(), 1, 1);
}
void LocalSoundNew::SonDeux() {
    AudioSystem::Play(sonDeux, gameObject(), 1, 1);
}

void audioReaction::describe(eng::Fields<audioReaction>& f) {
    KC_FIELDS(f, audio1, audio2);
    f.method("firstAudioReaction", &audioReaction::firstAudioReaction)
        .method("secondAudioReaction", &audioReaction::secondAudioReaction);
}
void audioReaction::firstAudioReaction() {
    AudioSystem::Play(audio1, gameObject(), 1, 1);
}
void audioReaction::secondAudioReaction() {
    AudioSystem::Play(audio2, gameObject(), 1, 1);
}

void soundButtonRestart::describe(eng::Fields<soundButtonRestart>& f) {
    KC_FIELDS(f, createSound, pressSound);
    f.method("SonPosey", &soundButtonRestart::SonPosey)
        .method("SonClickey", &soundButtonRestart::SonClickey);
}
void soundButtonRestart::SonPosey() {
    AudioSystem::Play(createSound, gameObject(), 1, 1);
}
void soundButtonRestart::SonClickey() {
    AudioSystem::Play(pressSound, gameObject(), 1, 1);
}

void PlaySoundOnClick::describe(eng::Fields<PlaySoundOnClick>& f) {
    KC_FIELDS(f, sound);
}
// Sounds on the press itself, without waiting for a release.
void PlaySoundOnClick::OnPointerDown(InputHandle&) {
    AudioSystem::Play(sound, gameObject(), 1, 1);
}

void ButtonSound::describe(eng::Fields<ButtonSound>& f) {
    KC_FIELDS(f, downSound, upSound);
}

// Maps an interface rectangle to a point in front of the main camera. Objects without a rectangle,
// canvas or camera use their own transform position.
eng::Vec3 ButtonSound::soundPosition() const {
    auto* rect = gameObject().getComponent<eng::ui::RectTransform>();
    eng::ui::Canvas* canvas = rect ? eng::ui::Canvas::of(gameObject()) : nullptr;
    eng::Camera* cam = eng::Camera::main();
    if (!rect || !canvas || !cam) return gameObject().transform().position();
    // The rectangle's centre on screen, as a share of the canvas, in front of the camera.
    eng::Vec2 corners[4];
    rect->worldCorners(corners);
    // Corners 0 and 2 are taken as a diagonal, so their midpoint is the centre.
    const eng::Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    // The floor of 0.01 keeps the divisions below away from a zero scale.
    const float scale = std::max(canvas->scaleFactor, 0.01f);
    const eng::Rect area = canvas->rect();
    // An empty canvas has no shares to compute and would divide by zero.
    if (area.w <= 0 || area.h <= 0) return gameObject().transform().position();
    // With scale 2 and a canvas from 0, 800 wide, a centre at 960 gives 480 / 800 = 0.6. Clamping
    // puts a button outside the canvas at its nearest edge.
    const float nx = std::clamp((centre.x / scale - area.x) / area.w, 0.0f, 1.0f);
    const float ny = std::clamp((centre.y / scale - area.y) / area.h, 0.0f, 1.0f);
    return cam->viewportToWorldPoint({nx, ny, kInterfaceDepth});
}

void ButtonSound::play(const SoundAsset& sound) {
    // A refused request gives null. Otherwise the flag is cleared so that a press which hides its
    // own button does not cut the sound short.
    if (audio::SoundInstance* s = AudioSystem::Play(sound, gameObject(), soundPosition(), 1, 1))
        s->destroyWhenOwnerInactiveOrDestroyed = false;
}
void ButtonSound::OnPointerDown(InputHandle&) {
    play(downSound);
}
void ButtonSound::OnPointerUp(InputHandle&) {
    play(upSound);
}

void DoorSound::describe(eng::Fields<DoorSound>& f) {
    KC_FIELDS(f, openSound, closeSound);
}

// Runs after the update pass, so a state change the door makes there can be heard in the same
// frame.
void DoorSound::lateUpdate() {
    const Door* door = gameObject().getComponent<Door>();
    if (!door || !door->fsm.hasChangedState()) return;
    // A change to a state other than Closed or Opening passes without a sound.
    if (door->fsm.currentState == Door::State::Closed)
        AudioSystem::Play(closeSound, gameObject(), 1, 1);
    else if (door->fsm.currentState == Door::State::Opening)
        AudioSystem::Play(openSound, gameObject(), 1, 1);
}

}  // namespace kc
