// Buttons that are scene objects (a sprite with a 2D collider) rather than interface
// controls. A SpriteButton is armed by any pointer that goes down on it and fires its click
// actions when a pointer is released over it slowly enough, even after sliding off and back
// on while pressed; a release elsewhere does not fire.
//
// Actions come from two places: the scene lists some in `onClickButton` (an object and the
// name of a method one of its components registers), and flow and menu components add
// their own while enabled:
//   int id = button->AddOnClick([this] { open(); });   // in onEnable
//   button->RemoveOnClick(id);                          // in onDisable
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "input/input_handle.h"
#include "input/input_handle_ref.h"
#include "input/pointer_events.h"

namespace kc {

/// A scene-set action: calls the method `method`, registered by name, on the first
/// component of `target` that has it.
struct SpriteButtonAction {
    eng::Ref<eng::GameObject> target;
    std::string method;
    static void describe(eng::Fields<SpriteButtonAction>& f) { KC_FIELDS(f, target, method); }
};

class SpriteButton : public eng::Component,
                     public ICustomPointerDownEvent,
                     public ICustomPointerUpEvent,
                     public ICustomPointerOverEvent,
                     public ICustomPointerOutEvent {
    KC_COMPONENT(SpriteButton)
public:
    bool isOver = false;
    std::vector<SpriteButtonAction> onClickButton;  // the scene's actions, run first
    /// A release clicks only while the pointer's speed (world units per second) divided by
    /// the screen height in pixels stays below this.
    float maxSpeedForClick = 1;
    /// The pointer that last went down here and is still pressed (state). Held through the
    /// handle reference: a pooled handle serving another pointer reads as none.
    InputHandleRef downHandle{"downHandle"};

    static void describe(eng::Fields<SpriteButton>& f);

    bool isPressed() const { return downHandle.get() && downHandle.get()->IsPointerPressed; }
    bool isOverAndPressed() const { return isOver && isPressed(); }

    /// Adds a code action after the ones already there; returns its id.
    int AddOnClick(std::function<void()> action);
    /// Removes the action added under `id`; an unknown id is ignored.
    void RemoveOnClick(int id);
    size_t codeActionCount() const { return actions_.size(); }
    /// Runs every action in order: the scene's, then the added ones. Actions added or
    /// removed by an action take effect from the next click.
    void InvokeOnClick();

    void OnPointerDown(InputHandle& handle) override;
    void OnPointerUp(InputHandle& handle) override;
    void OnPointerOver(InputHandle& handle) override;
    void OnPointerOut(InputHandle& handle) override;
    void update() override;

private:
    std::vector<std::pair<int, std::function<void()>>> actions_;
    int nextId_ = 1;
};

/// Adds `action` to the SpriteButton on `obj` while a component is enabled: the usual wiring
/// of the flow and menu components. Warns once, naming `owner`, when there is no button.
class SpriteButtonHook {
public:
    void attach(eng::Component& owner, eng::GameObject& obj, std::function<void()> action);
    void detach();

private:
    eng::Ref<SpriteButton> button_;
    int id_ = 0;
    bool warned_ = false;
};

}  // namespace kc
