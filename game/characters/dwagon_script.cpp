/*
 * Drives the "faya" bool of two animators and one sound from pointer presses. OnPointerDown()
 * starts the fire and keeps the pressing handle; the fire ends in OnPointerUp() or, when the
 * release lands elsewhere, in update(), which watches that handle. FAYA() works apart from the
 * hold and plays no sound.
 */
#include "game/characters/dwagon_script.h"

#include "audio/audio_system.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"

namespace kc {

void DwagonScript::describe(eng::Fields<DwagonScript>& f) {
    KC_FIELDS(f, dragNim, fayaNim, sound);
    f.method("FAYA", &DwagonScript::FAYA)
        .method("StartFaya", &DwagonScript::StartFaya)
        .method("StopFaya", &DwagonScript::StopFaya);
}

void DwagonScript::start() {
    const struct {
        const char* field;
        const eng::Ref<eng::Animator>& ref;
        const char* what;
    } named[] = {{"dragNim", dragNim, "the dragon's animator"},
                 {"fayaNim", fayaNim, "the flame's animator"}};
    for (const auto& n : named)
        if (!n.ref.get())
            eng::logWarning(describeSelf() + ": field \"" + n.field + "\" must name " + n.what +
                            "; that part of the fire will not show");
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
    // A release after this clears "faya" through StopFaya() but leaves "ulti_faya" set.
    if (auto* a = dragNim.get()) {
        a->setBool("ulti_faya", true);
        a->setBool("faya", true);
    }
    if (auto* a = fayaNim.get()) a->setBool("faya", true);
}

void DwagonScript::OnPointerDown(InputHandle& handle) {
    StartFaya();
    activeHandle = handle;
    holding_ = true;
}

// Leaves holding_ set, so a later update() that finds the handle gone or no longer pressed clears
// it and calls StopFaya() once more, which just writes false again.
void DwagonScript::OnPointerUp(InputHandle&) {
    StopFaya();
}

void DwagonScript::update() {
    if (!holding_) return;
    // Lifted elsewhere, or the pooled handle already serves another press.
    const InputHandle* h = activeHandle.get();
    if (!h || !h->IsPointerPressed) {
        activeHandle.reset();
        holding_ = false;
        StopFaya();
    }
}

}  // namespace kc
