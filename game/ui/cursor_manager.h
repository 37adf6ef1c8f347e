// The mouse cursor pictures: once per frame, after every per-frame update, the one manager
// picks a picture from what the newest pointer is over or holds and whether the primary mouse
// button is held, and hands it to the engine's input. On touch screens nothing shows.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/ref.h"

namespace kc {

enum class CursorType { Normal = 0, Pointer = 1, Grab = 2, Left = 3, Right = 4 };

/// One cursor picture as the scene names it.
struct CursorDef {
    /// The sprite drawn as the cursor (e.g. "cursor_grab"); empty: the system arrow.
    std::string texture;
    /// The hot spot in pixels of the rasterised picture, from its top-left corner. Negative
    /// (the default): the sprite's own pivot, which is where the art puts the aiming point.
    eng::Vec2 offset{-1, -1};

    static void describe(eng::Fields<CursorDef>& f) { KC_FIELDS(f, texture, offset); }
};

class CursorManager : public eng::Component {
    KC_COMPONENT_ORDER(CursorManager, -1)
public:
    CursorDef normalCursor;          // over nothing
    CursorDef pointerCursor;         // over something that reacts, button up
    CursorDef pointerPressedCursor;  // over something that reacts, button held
    CursorDef grabCursor;            // over or holding something draggable, button up
    CursorDef grabbedCursor;         // dragging, button held
    CursorDef leftCursor;            // asked for by a UICursorOverride of type Left
    CursorDef rightCursor;           // asked for by a UICursorOverride of type Right
    /// Kept for the scenes that list it; nothing reads it.
    std::vector<eng::Ref<eng::GameObject>> defaultOverrideObjects;
    /// Running state, kept by the markers: objects with a CursorPoint / CursorGrab that a
    /// pointer is over. Weak; an entry goes none when its object is destroyed.
    std::vector<eng::Ref<eng::GameObject>> pointerObjects;
    std::vector<eng::Ref<eng::GameObject>> grabbedObjects;

    /// The live manager: set when it wakes, none once it is destroyed.
    static eng::Ref<CursorManager> instance;

    static void describe(eng::Fields<CursorManager>& f);

    /// The picture for a pointer that holds `grabbed` (or nothing) and is over `over` (or
    /// nothing), with the primary button `held` or not. Throws std::out_of_range naming the
    /// operation when the object's UICursorOverride has a type outside CursorType.
    const CursorDef& Choose(eng::GameObject* grabbed, eng::GameObject* over, bool held) const;
    /// The picture chosen by the last frame, or nullptr before the first one (or when that
    /// frame's choice failed).
    const CursorDef* current() const { return current_; }

    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    /// The engine's picture for a definition; sprites are looked up once per content load.
    eng::CursorPicture pictureOf(const CursorDef& def);

    const CursorDef* current_ = nullptr;
    struct Cached {
        const CursorDef* def = nullptr;
        std::string texture;
        eng::CursorPicture picture;
    };
    std::vector<Cached> cache_;
    uint64_t cacheGeneration_ = 0;
};

}  // namespace kc

KC_ENUM(kc::CursorType, {"Normal", 0}, {"Pointer", 1}, {"Grab", 2}, {"Left", 3}, {"Right", 4})
