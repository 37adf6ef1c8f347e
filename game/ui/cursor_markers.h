// What scene objects and interface elements tell the cursor manager: CursorGrab and
// CursorPoint mark an object as draggable or as reacting (and keep the manager's lists of
// hovered objects), UICursorOverride names the picture an interface element asks for, and
// ShowCursorOnlyIfObjectIsActive ties the cursor's visibility to one object.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/ui/cursor_manager.h"
#include "input/pointer_events.h"

namespace kc {

/// Shared by CursorGrab and CursorPoint: while a pointer is over the object (or the marker
/// is enabled under the newest pointer), the object is in one of the manager's lists.
class CursorMarker : public eng::Component,
                     public ICustomPointerOverEvent,
                     public ICustomPointerOutEvent {
public:
    /// Adds the object to the list unless it is already in it. Needs a live CursorManager;
    /// without one it does nothing.
    void Enter();
    /// Removes the object from the list if it is in it.
    void Exit();

    void OnPointerOver(InputHandle&) override { Enter(); }
    void OnPointerOut(InputHandle&) override { Exit(); }
    void onEnable() override;
    void onDisable() override { Exit(); }
    void onDestroy() override { Exit(); }

protected:
    virtual std::vector<eng::Ref<eng::GameObject>>* list() const = 0;
};

/// Marks a draggable object: the grab cursor shows over it, enabled or not.
class CursorGrab : public CursorMarker {
    KC_COMPONENT(CursorGrab)
protected:
    std::vector<eng::Ref<eng::GameObject>>* list() const override;
};

/// Marks an object that reacts: the pointer cursor shows over it.
class CursorPoint : public CursorMarker {
    KC_COMPONENT(CursorPoint)
protected:
    std::vector<eng::Ref<eng::GameObject>>* list() const override;
};

/// Put on an interface element: while enabled the element is a pointer target, and over it
/// the cursor shows `type`'s picture. Scenes write the field as "cursorType", because "type"
/// already names the component in scene data.
class UICursorOverride : public eng::Component, public IClickable {
    KC_COMPONENT(UICursorOverride)
public:
    CursorType type = CursorType::Normal;
    static void describe(eng::Fields<UICursorOverride>& f) {
        f.field("cursorType", &UICursorOverride::type);
    }
    bool clickableEnabled() const override { return enabled(); }
};

/// Shows the mouse cursor exactly while `target` is active by its own flag (its parents do
/// not count); shows it again when this component is disabled.
class ShowCursorOnlyIfObjectIsActive : public eng::Component {
    KC_COMPONENT(ShowCursorOnlyIfObjectIsActive)
public:
    eng::Ref<eng::GameObject> target;
    static void describe(eng::Fields<ShowCursorOnlyIfObjectIsActive>& f) { KC_FIELDS(f, target); }
    void onEnable() override { apply(); }
    void update() override { apply(); }
    void onDisable() override;

private:
    void apply();
    bool warned_ = false;
};

}  // namespace kc
