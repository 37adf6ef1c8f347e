// Sprite drawing components: SpriteRenderer (a picture with tint, flip, sorting and its own
// material values) and SpriteMask (a shape that masked renderers show only inside or only
// outside of). Pictures are named by sprite name (content/art/sprites.json); a name the
// loaded atlases do not know is a data error naming the scene file and field.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/draw_list.h"

namespace eng {

struct Sprite;

/// A sprite named in data. Resolved against the render system's library when drawn.
struct SpriteName {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const SpriteName&) const = default;
};

template <>
struct FieldTraits<SpriteName> {
    static void load(const Json& j, SpriteName& v, LoadContext& c, const std::string& p);
    static Json save(const SpriteName& v) { return v.name.empty() ? Json() : Json(v.name); }
};

/// The material kinds an object can draw with. Each has its own named float values.
enum class MaterialKind : uint8_t {
    Sprite = 0,   ///< picture x tint
    CutMark = 1,  ///< "_Min", "_Max", "_MyRange": shown only along the cut part of a line
};

/// One named float value of an object's own material (data form).
struct MaterialFloat {
    std::string name;
    float value = 0;
    static void describe(Fields<MaterialFloat>& f) { KC_FIELDS(f, name, value); }
    bool operator==(const MaterialFloat&) const = default;
};

class SpriteRenderer : public Component {
    KC_COMPONENT(SpriteRenderer)
public:
    SpriteName sprite;
    Color color{1, 1, 1, 1};  ///< tint, straight alpha
    bool flipX = false, flipY = false;
    int sortingLayer = 0;  ///< drawn in ascending layer, then order
    int sortingOrder = 0;
    MaskInteraction maskInteraction = MaskInteraction::None;
    int maskGroup = 0;  ///< 0..7: the masks (of the same group) it meets
    MaterialKind material = MaterialKind::Sprite;
    /// The object's own material values; set them with setFloat.
    std::vector<MaterialFloat> materialFloats;

    static void describe(Fields<SpriteRenderer>& f);

    /// Sets a float value of this object's own material (other objects are not affected).
    void setFloat(std::string_view name, float value);
    /// The value, or 0 when never set.
    float getFloat(std::string_view name) const;

    /// Drawing is on when the component is enabled and its object active.
    bool isVisible() const { return isActiveAndEnabled(); }

    /// The size of the sprite in world units (0 when it has none).
    Vec2 worldSize() const;
    /// The resolved picture, or nullptr (no sprite, or content not loaded).
    const Sprite* resolved() const;

private:
    mutable const Sprite* cached_ = nullptr;
    mutable uint64_t cachedGeneration_ = 0;
    mutable std::string cachedName_;
};

class SpriteMask : public Component {
    KC_COMPONENT(SpriteMask)
public:
    SpriteName sprite;
    float alphaCutoff = 0.2f;  ///< texels at or below this alpha are outside the mask
    int maskGroup = 0;         ///< 0..7

    static void describe(Fields<SpriteMask>& f);

    /// A mask takes effect while it is enabled and its object active.
    bool isOn() const { return isActiveAndEnabled(); }
    const Sprite* resolved() const;

private:
    mutable const Sprite* cached_ = nullptr;
    mutable uint64_t cachedGeneration_ = 0;
    mutable std::string cachedName_;
};

}  // namespace eng

KC_ENUM(eng::MaskInteraction, {"None", 0}, {"VisibleInsideMask", 1}, {"VisibleOutsideMask", 2})
KC_ENUM(eng::MaterialKind, {"Sprite", 0}, {"CutMark", 1})
