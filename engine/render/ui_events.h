// The interface event system: the cast at a screen point, selectable controls, buttons, and
// pointer down, up and click events for interface components.
//
// Cast order: canvases of higher sorting order first; within a canvas the graphic drawn
// last (the one on top) first. Only enabled graphics with raycastTarget set take part.
//
// Pointer events (each frame, in the EventSystem's update): a press (mouse button 0, or a
// touch that began) goes to the first object, from the hit element up through its
// ancestors, with a PointerDownHandler; the release's up event goes to that same object
// (whatever is under the pointer then); a click goes to the PointerClickHandler found from
// the press's hit when the release's hit finds the same one. While a touch is listed, the
// mouse (which may mirror the first touch) is not read.
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"

namespace eng::ui {

class Graphic;
class Canvas;

struct RaycastHit {
    GameObject* element = nullptr;  ///< the hit graphic's object
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    Vec2 screenPosition;
    int depth = 0;  ///< 0 is the nearest
};

struct PointerEventData {
    int pointerId = -1;  ///< the touch's finger id, or -1 for the mouse
    Vec2 position;       ///< screen pixels, origin bottom-left
    Vec2 pressPosition;  ///< where the press began
    GameObject* pressTarget = nullptr;
};

/// Interfaces for interface components that want pointer events.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEventData& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEventData& e) = 0;
};

/// Base of interactive controls (buttons and the like).
class Selectable : public Component {
public:
    /// The control's own interactable flag.
    bool interactable = true;
    /// The graphic tinted by the control's state (none: no tint).
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// The nearest Selectable on `obj` or its ancestors, or nullptr. Disabled components
    /// count too: the caller checks `interactable`.
    static Selectable* findInParents(GameObject* obj);

    void lateUpdate() override;

protected:
    bool pressed_ = false;
};

class Button : public Selectable,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
    KC_COMPONENT(Button)
public:
    static void describe(Fields<Button>& f);

    /// Adds a click listener; returns its id for removeListener.
    int addListener(std::function<void()> fn);
    void removeListener(int id);
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    /// Runs the listeners, as a click does (only while interactable and active).
    void click();

    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onPointerClick(const PointerEventData& e) override;

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextId_ = 1;
};

class EventSystem : public Component {
    KC_COMPONENT(EventSystem)
public:
    static void describe(Fields<EventSystem>&) {}

    /// The enabled event system of the open scenes, or nullptr.
    static EventSystem* current();

    /// Every interface element under a screen point, nearest first; `out` is cleared first.
    void raycastAll(Vec2 screen, std::vector<RaycastHit>& out) const;
    /// True when any element lies under the point.
    bool isPointerOverElement(Vec2 screen) const;

    void update() override;
    /// The pointer processing of one frame, with the engine's input (update() calls it).
    void processPointers();

private:
    struct PointerState {
        Ref<GameObject> pressTarget;  // receives the up event
        Ref<GameObject> clickTarget;  // must be found again at release for a click
        Vec2 pressPosition;
    };
    void press(int id, Vec2 pos);
    void release(int id, Vec2 pos);
    std::unordered_map<int, PointerState> pointers_;
    mutable std::vector<RaycastHit> scratch_;
};

/// The first enabled component of type T on `obj` or its ancestors, and its object.
template <class T>
T* findHandlerInParents(GameObject* obj, GameObject** owner = nullptr);

}  // namespace eng::ui
