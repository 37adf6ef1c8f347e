/*
 * Ties a ParticleSim to a game object: the public settings are copied into the simulation before
 * it starts, emits or advances, so an edit takes effect on the next such call, and each update
 * steps it from the object's current position and turn.
 */
#include "engine/render/particle_system.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace eng {

// Data: {"type": "ParticleSystem", "settings": {"ratePerSecond": 20, ...}, ...}.
void ParticleSystem::describe(Fields<ParticleSystem>& f) {
    KC_FIELDS(f, playOnAwake, sprite, sortingLayer, sortingOrder, settings);
}

void ParticleSystem::awake() {
    sim_.settings() = settings;
    if (playOnAwake) sim_.play();
}

void ParticleSystem::emit(int count) {
    sim_.settings() = settings;
    sim_.emit(count, transform().position().xy(), transform().turnDegrees() * kDeg2Rad);
}

void ParticleSystem::advance(float dt) {
    sim_.settings() = settings;
    sim_.advance(dt, transform().position().xy(), transform().turnDegrees() * kDeg2Rad);
}

void ParticleSystem::update() {
    if (Engine::exists()) advance(engine().time.deltaTime);
}

const Sprite* ParticleSystem::resolved() const {
    if (!Engine::exists()) return nullptr;
    RenderSystem* rs = engine().system<RenderSystem>();
    if (!rs || sprite.empty()) return nullptr;
    // The lookup runs again only when the content generation moves. A null result is kept too, so
    // a missing sprite costs no search per frame.
    if (cachedGeneration_ != rs->contentGeneration()) {
        cached_ = rs->spriteOrPlaceholder(sprite.name);
        cachedGeneration_ = rs->contentGeneration();
    }
    return cached_;
}

}  // namespace eng
