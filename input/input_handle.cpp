/*
 * Carries one pointer through a frame: read whether it is pressed, find what is under it, place it
 * on the input plane, then send events to the objects concerned. The events compare this frame's
 * state with the last one's, so the pressed flags and the target must be settled before the first
 * event goes out. A press leaves update early; a release falls through to its end, where a
 * finger's handle is given back to the manager.
 */
#include "input/input_handle.h"

#include <cmath>
#include <vector>

#include "engine/render/ui_events.h"
#include "input/pointer_events.h"
#include "input/touch_input_manager.h"

namespace kc {

namespace {
std::vector<eng::ui::RaycastHit>& hits() {
    static std::vector<eng::ui::RaycastHit> h;
    return h;
}
}  // namespace

eng::GameObject* PointerUtils::GetClickableUIElementAtScreenPos(eng::Vec2 screenPos) {
    eng::ui::EventSystem* es = eng::ui::EventSystem::current();
    if (!es) return nullptr;  // no interface here: nothing takes the pointer
    es->raycastAll(screenPos, hits());
    for (auto& hit : hits()) {
        if (!hit.element) continue;
        // A control may sit above the hit element, but an IClickable counts only on the element
        // itself. A hit with neither is passed over and the next one tried.
        if (auto* sel = eng::ui::Selectable::findInParents(hit.element); sel && sel->interactable)
            return &sel->gameObject();
        if (auto* clickable = hit.element->getComponent<IClickable>();
            clickable && clickable->clickableEnabled())
            return hit.element;
    }
    return nullptr;
}

float InputHandle::timeSincePointerDown() const {
    return float(eng::engine().time.unscaledTime) - pointerDownTime;
}

eng::Vec2 InputHandle::GetScreenPosition() const {
    const eng::Input& in = eng::engine().input;
    for (const eng::Touch& t : in.touches())
        if (t.fingerId == inputId) return t.position;
    // A finger that has left the touch list keeps its last position, so the release is tested
    // where it lifted. The mouse handle also stays put while there are touches.
    if (inputId != -1 || in.touchCount() > 0) return inputPosition;
    return in.mousePosition();
}

void InputHandle::UpdatePressed() {
    lastPointerPressed = IsPointerPressed;
    const eng::Input& in = eng::engine().input;
    if (inputId == -1) {
        IsPointerPressed = in.mouseButton(0);
        return;
    }
    IsPointerPressed = false;
    for (const eng::Touch& t : in.touches())
        if (t.fingerId == inputId) IsPointerPressed = true;
}

bool InputHandle::IsOverUI() const {
    eng::ui::EventSystem* es = eng::ui::EventSystem::current();
    if (!es) return false;
    std::vector<eng::ui::RaycastHit> results;
    es->raycastAll(GetScreenPosition(), results);
    for (auto& r : results)
        if (r.element) return true;
    return false;
}

void InputHandle::update() {
    TouchInputManager* manager = TouchInputManager::instance.get();
    if (!manager) return;
    eng::Engine& e = eng::engine();

    UpdatePressed();
    // UpdatePressed copies the masked value into lastPointerPressed, so a mouse button still held
    // gives one release frame, then reads as up until it is really let go.
    if (forceReleased) {
        if (IsPointerPressed)
            IsPointerPressed = false;
        else
            forceReleased = false;
    }
    inputPosition = GetScreenPosition();

    eng::GameObject* target = nullptr;
    if (eng::Camera* cam = manager->cam()) {
        mouseRay = cam->screenPointToRay(inputPosition);
        target = PointerUtils::GetClickableUIElementAtScreenPos(inputPosition);
        if (!target) target = manager->Raycast(mouseRay);
    }

    // On the release frame position and velocities keep their last values for the receivers of the
    // up, click and end-of-grab events.
    const bool releaseFrame = !IsPointerPressed && lastPointerPressed;
    if (!releaseFrame) {
        const Plane& plane = TouchInputManager::inputPlane;
        // Solves dot(normal, p) + distance = 0 along the ray: normal (0,0,1), distance 0, origin z
        // -10 and direction z 1 give d = 10. A ray parallel to the plane leaves d at 0, the ray's
        // origin.
        float denom = eng::dot(plane.normal, mouseRay.direction);
        float d = 0;
        if (std::fabs(denom) > 1e-12f)
            d = -(eng::dot(plane.normal, mouseRay.origin) + plane.distance) / denom;
        lastPosition = position();
        setPosition(mouseRay.origin + mouseRay.direction * d);
        // Takes the step as zero, so a jump from the handle's earlier place does not show up as
        // velocity.
        if (!firstUpdateExecuted) lastPosition = position();
        prevVelocity = currVelocity;
        float dt = e.time.deltaTime;
        if (dt > 0) currVelocity = (position() - lastPosition) / dt;
    }

    // Both fields change before the events, so receivers see the new target; the old object hears
    // out before the new one hears over.
    if (target != currentPointerObj.get()) {
        lastPointerObj = currentPointerObj;
        currentPointerObj = target;
        if (lastPointerObj) TouchInputManager::SendPointerOutEvent(lastPointerObj.get(), *this);
        if (currentPointerObj)
            TouchInputManager::SendPointerOverEvent(currentPointerObj.get(), *this);
    }

    if (IsPointerPressed) {
        if (!lastPointerPressed) {
            pointerDownObj = currentPointerObj;
            pointerDownPos = position();
            inputDownPosition = inputPosition;
            pointerDownTime = float(e.time.unscaledTime);
            TouchInputManager::SendPointerDownEvent(currentPointerObj.get(), *this);
            // A down receiver may already have set grabbedObj; that choice is kept and gets the
            // start event.
            if (!grabbedObj && TouchInputManager::IsGrabbable(currentPointerObj.get()))
                grabbedObj = currentPointerObj;
            if (grabbedObj) TouchInputManager::SendStartGrabEvent(grabbedObj.get(), *this);
        }
        // Receivers get this handle and may clear IsPointerPressed, so it is tested again here and
        // before the return.
        if (IsPointerPressed) {
            TouchInputManager::SendPointerPressedEvent(target, *this);
            // Lets a pointer already held down pick up an object it slides onto, if that object
            // allows it.
            if (!manager->ignorePressedGrab && !grabbedObj &&
                TouchInputManager::IsGrabbable(currentPointerObj.get()) &&
                TouchInputManager::DoGrabOnPressed(currentPointerObj.get())) {
                grabbedObj = currentPointerObj;
                TouchInputManager::SendStartGrabEvent(grabbedObj.get(), *this);
            }
            if (grabbedObj) TouchInputManager::SendUpdateGrabEvent(grabbedObj.get(), *this);
        }
        if (IsPointerPressed) return;
    }

    if (lastPointerPressed) {
        TouchInputManager::SendPointerUpEvent(currentPointerObj.get(), *this);
        // Releasing over another object than the one pressed gives no click. grabbedObj is still
        // set during up and click.
        if (pointerDownObj.get() == currentPointerObj.get() && !ignoreNextClickEvent)
            TouchInputManager::SendPointerClickEvent(currentPointerObj.get(), *this);
        if (grabbedObj) TouchInputManager::SendEndGrabEvent(grabbedObj.get(), *this);
        grabbedObj = nullptr;
        // Cleared on every release, clicked or not, so CancelClick covers one press.
        ignoreNextClickEvent = false;
    }
    // Comes last because the handle goes back to the manager here. The mouse handle is kept, as it
    // hovers without being pressed.
    if (!IsPointerPressed && inputId != -1) manager->DestroyInput(this);
}

}  // namespace kc
