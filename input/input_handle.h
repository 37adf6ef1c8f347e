// One pointer (a touch or the mouse) on its own pooled object. Each frame it reads its
// pointer, finds the object under it (a clickable interface element first, then the world
// hit test), places itself on the input plane, measures its velocity and sends the pointer
// and grab events. It is the argument of every pointer event.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/ortho_camera.h"

namespace kc {

class InputHandle : public eng::Component {
    KC_COMPONENT_ORDER(InputHandle, -1000000)
public:
    eng::Vec3 lastPosition;
    eng::Vec3 currVelocity;  // world units per second of game time
    eng::Vec3 prevVelocity;
    bool ignoreNextClickEvent = false;
    int inputId = -2;  // finger id, -1 for the mouse, -2 before the first registration
    eng::Ref<eng::GameObject> currentPointerObj;
    eng::Ref<eng::GameObject> lastPointerObj;
    eng::Ref<eng::GameObject> pointerDownObj;
    eng::Ref<eng::GameObject> grabbedObj;
    eng::Vec3 pointerDownPos;
    bool IsPointerPressed = false;
    bool lastPointerPressed = false;
    eng::Vec2 inputPosition;      // screen pixels
    eng::Vec2 inputDownPosition;  // screen pixels
    eng::Ray mouseRay;
    bool firstUpdateExecuted = false;
    bool forceReleased = false;
    float pointerDownTime = 0;  // unscaled seconds

    eng::Vec3 position() const { return transform().position(); }
    void setPosition(eng::Vec3 p) { transform().setPosition(p); }
    /// The larger of the last two measured velocities.
    eng::Vec3 velocity() const {
        return currVelocity.sqrLength() > prevVelocity.sqrLength() ? currVelocity : prevVelocity;
    }
    eng::Vec3 offsetSinceLastFrame() const { return position() - lastPosition; }
    bool IsPointerDown() const { return IsPointerPressed && !lastPointerPressed; }
    bool IsPointerUp() const { return !IsPointerPressed && lastPointerPressed; }
    float timeSincePointerDown() const;

    /// The next release sends up and end-of-grab but no click.
    void CancelClick() { ignoreNextClickEvent = true; }
    /// From the next update on, the pointer counts as released until it is let go.
    void Release() { forceReleased = true; }

    eng::Vec2 GetScreenPosition() const;
    void UpdatePressed();
    /// Any interface element at all under the pointer.
    bool IsOverUI() const;
    std::string ToString() const { return "Input " + std::to_string(inputId); }
    /// Bumped by the manager each time the handle is handed out or released; an
    /// InputHandleRef compares it to tell a press from a later one on the same handle.
    uint32_t generation() const { return generation_; }

    void update() override;

private:
    friend class TouchInputManager;
    uint32_t generation_ = 1;
};

namespace PointerUtils {
/// The interface target under a screen point: the nearest hit inside an interactable
/// control (that control's object), or carrying an enabled IClickable; else nullptr.
eng::GameObject* GetClickableUIElementAtScreenPos(eng::Vec2 screenPos);
}  // namespace PointerUtils

}  // namespace kc
