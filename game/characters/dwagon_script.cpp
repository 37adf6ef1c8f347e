#include "game/characters/dwagon_script.h"

#include <vector>

#include "audio/audio_system.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"

namespace kc {

void DwagonScript::describe(eng::Fields<DwagonScript>& f) {
    KC_FIELDS(f, sound);
    KC_STATE(f, dragNim, fayaNim, activeHandle, activeInputId);
    f.method("FAYA", &DwagonScript::FAYA)
        .method("StartFaya", &DwagonScript::StartFaya)
        .method("StopFaya", &DwagonScript::StopFaya);
}

void DwagonScript::start() {
    std::vector<eng::Animator*> found;
    gameObject().getComponentsInChildren(found);
    dragNim = found.size() > 0 ? found[0] : nullptr;
    fayaNim = found.size() > 1 ? found[1] : nullptr;
    if (found.size() < 2)
        eng::logWarning(describeSelf() + ": expected two animators (the dragon's, then the " +
                        "flame's) on the dragon or below it, found " +
                        std::to_string(found.size()));
}

void DwagonScript::StartFaya() {
    if (auto* a = dragNim.get()) a->setBool("faya", true);
    if (auto* a = fayaNim.get()) a->setBool("faya", true);
    audio::AudioSystem::Play(sound, gameObject(), 1, 1);
}

void DwagonScript::StopFaya() {
    if (auto* a = dragNim.get()) a->setBool("faya", false);
    if (auto* a = fayaNim.get()) a->setBool("faya", false);
}

void DwagonScript::FAYA() {
    if (auto* a = dragNim.get()) {
        a->setBool("ulti_faya", true);
        a->setBool("faya", true);
    }
    if (auto* a = fayaNim.get()) a->setBool("faya", true);
}

void DwagonScript::OnPointerDown(InputHandle& handle) {
    StartFaya();
    activeHandle = &handle;
    activeInputId = handle.inputId;
}

void DwagonScript::OnPointerUp(InputHandle&) {
    StopFaya();
}

void DwagonScript::update() {
    if (activeHandle.isNone() && activeInputId == -2) return;
    const InputHandle* h = activeHandle.get();
    // Lifted elsewhere, or the pooled handle already serves another pointer.
    if (!h || h->inputId != activeInputId || !h->IsPointerPressed) {
        activeHandle = nullptr;
        activeInputId = -2;
        StopFaya();
    }
}

}  // namespace kc
