/*
 * Ties sprite names in scene data to loaded sprites. A name is checked while its file is read, if
 * content is already loaded, and turned into a Sprite later, when resolved() is called.
 * SpriteRenderer and SpriteMask share one lookup helper, each passing its own cached pointer, name
 * and content generation.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"

namespace eng {

void FieldTraits<SpriteName>::load(const Json& j, SpriteName& v, LoadContext& c,
                                   const std::string& p) {
    // Null means no picture, matching save, which writes an empty name as null.
    if (j.is_null()) {
        v.name.clear();
        return;
    }
    if (!j.is_string()) c.fail(p, "a sprite name (a string)");
    v.name = j.get<std::string>();
    // With content loaded, an unknown name is caught here, where the file and path are known.
    RenderSystem* rs = Engine::exists() ? engine().system<RenderSystem>() : nullptr;
    // The editor is exempt because a missing sprite is drawn there as a placeholder.
    if (rs && rs->contentLoaded() && !v.name.empty() && !rs->sprites().find(v.name) &&
        !engine().app.isEditor)
        c.fail(p, "a sprite named in content/art/sprites.json (there is no \"" + v.name + "\")");
}

void SpriteRenderer::describe(Fields<SpriteRenderer>& f) {
    KC_FIELDS(f, sprite, color, flipX, flipY, sortingLayer, sortingOrder, maskInteraction,
              maskGroup, material, materialFloats);
}

// Overwrites the first entry of that name or appends one, so repeated calls do not grow the list.
void SpriteRenderer::setFloat(std::string_view name, float value) {
    for (auto& m : materialFloats)
        if (m.name == name) {
            m.value = value;
            return;
        }
    materialFloats.push_back({std::string(name), value});
}

// Returns the first match, the same entry setFloat changes, should data list a name twice.
float SpriteRenderer::getFloat(std::string_view name) const {
    for (auto& m : materialFloats)
        if (m.name == name) return m.value;
    return 0;
}

namespace {
// Looks the name up again only when it or the loaded content changed.
const Sprite* resolve(const SpriteName& n, const Sprite*& cache, uint64_t& generation,
                      std::string& cachedName) {
    if (n.empty() || !Engine::exists()) return nullptr;
    RenderSystem* rs = engine().system<RenderSystem>();
    if (!rs) return nullptr;
    // A component's generation starts at 0 and the render system's at 1, so the first call looks
    // the name up. A null result is remembered too, so a missing name is not searched for again
    // each time.
    if (generation != rs->contentGeneration() || cachedName != n.name) {
        cache = rs->spriteOrPlaceholder(n.name);
        generation = rs->contentGeneration();
        cachedName = n.name;
    }
    return cache;
}
}  // namespace

// Though const, this writes the mutable cache, so calls on one component must not run at the same
// time.
const Sprite* SpriteRenderer::resolved() const {
    return resolve(sprite, cached_, cachedGeneration_, cachedName_);
}

Vec2 SpriteRenderer::worldSize() const {
    const Sprite* s = resolved();
    return s ? s->worldSize() : Vec2{0, 0};
}

void SpriteMask::describe(Fields<SpriteMask>& f) {
    KC_FIELDS(f, sprite, alphaCutoff, maskGroup);
}

const Sprite* SpriteMask::resolved() const {
    return resolve(sprite, cached_, cachedGeneration_, cachedName_);
}

}  // namespace eng
