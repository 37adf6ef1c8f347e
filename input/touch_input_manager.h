// The one TouchInputManager: one InputHandle per current touch plus one for the mouse, taken
// from a pool; the input plane, the camera, the world hit test with its redirection, and the
// dispatch of each pointer event to the target's components and then to static listeners.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics_types.h"
#include "engine/render/camera.h"
#include "input/input_handle.h"
#include "input/input_handle_ref.h"
#include "input/simple_game_object_pool.h"

namespace kc {

/// A plane: points p with dot(normal, p) + distance = 0.
struct Plane {
    eng::Vec3 normal{0, 0, 1};
    float distance = 0;
};

class TouchInputManager : public eng::Component {
    KC_COMPONENT(TouchInputManager)
public:
    enum class RaycastMode { Raycast2D = 0, Raycast3D = 1 };
    using Listener = std::function<void(eng::GameObject*, InputHandle&)>;
    /// A static listener list; add and remove return and take ids. Changes made while the
    /// list is being called take effect after that dispatch.
    class ListenerList {
    public:
        int add(Listener l);
        void remove(int id);
        void call(eng::GameObject* target, InputHandle& h) const;
        size_t size() const { return items_.size(); }

    private:
        std::vector<std::pair<int, Listener>> items_;
        int next_ = 1;
    };

    /// The live manager: set when enabled, none once destroyed.
    static eng::Ref<TouchInputManager> instance;
    /// The plane on which every pointer is placed; recomputed each frame.
    static Plane inputPlane;

    std::vector<int> inputHandleIds;
    std::map<int, eng::Ref<InputHandle>> inputHandles;
    bool ignorePressedGrab = false;
    bool useMouse = true;
    eng::Ref<eng::Camera> manualCamera;
    eng::LayerMask layerMask = eng::kAllLayers;
    eng::Ref<eng::GameObject> handleTemplate;
    bool isAnyPointerPressed = false;
    bool lastIsAnyPointerPressed = false;
    eng::Ref<InputHandle> firstPointer;
    RaycastMode raycastMode = RaycastMode::Raycast2D;
    SimpleGameObjectPool instantiator;
    bool enableInput = true;

    static ListenerList OnPointerClick, OnPointerDown, OnPointerUp, OnPointerPressed, OnPointerOver,
        OnPointerOut, OnStartGrab, OnUpdateGrab, OnEndGrab;

    static void describe(eng::Fields<TouchInputManager>& f);

    eng::Camera* cam() const;
    InputHandle* GetInputHandleByFingerId(int fingerId) const;
    /// The handle of the id at position listId of inputHandleIds.
    InputHandle* GetInputHandleByRawId(int listId) const;
    int inputHandleCount() const { return int(inputHandleIds.size()); }
    void EnsureInput(int id);
    void EnsureNoInput(int id);
    /// Starts the removal of a handle: it goes back to the pool at the end of the frame.
    void DestroyInput(InputHandle* handle);
    /// The world hit test.
    eng::GameObject* Raycast(const eng::Ray& ray) const;
    /// Every live pointer counts as released from its next update.
    void ReleaseAll();
    /// ReleaseAll, and a touch held now gets no new handle until its finger is lifted, so
    /// it cannot press or grab anew (the pause: a finger held through it stays inert).
    void ReleaseAllUntilLifted();

    static bool IsPointerPressed();
    static bool IsPointerDown();
    static bool IsPointerUp();
    static InputHandle* firstInput();
    static eng::GameObject* currentPointerObj();
    static eng::GameObject* grabbedObj();
    static eng::Vec3 worldPos();

    static void SendPointerClickEvent(eng::GameObject* target, InputHandle& h);
    static void SendPointerDownEvent(eng::GameObject* target, InputHandle& h);
    static void SendPointerUpEvent(eng::GameObject* target, InputHandle& h);
    static void SendPointerPressedEvent(eng::GameObject* target, InputHandle& h);
    static void SendPointerOverEvent(eng::GameObject* target, InputHandle& h);
    static void SendPointerOutEvent(eng::GameObject* target, InputHandle& h);
    static void SendStartGrabEvent(eng::GameObject* target, InputHandle& h);
    static void SendEndGrabEvent(eng::GameObject* target, InputHandle& h);
    static void SendUpdateGrabEvent(eng::GameObject* target, InputHandle& h);
    static bool IsGrabbable(eng::GameObject* target);
    static bool DoGrabOnPressed(eng::GameObject* target);

    void awake() override;
    void onEnable() override;
    void update() override;
    void onDestroy() override;

private:
    eng::Sequence removeAtEndOfFrame(InputHandleRef handle);
    std::vector<int> heldUntilLifted_;  // finger ids kept without a handle
};

/// When the world hit test lands on this object, `target` takes its place (none: no hit).
class InputRedirect : public eng::Component {
    KC_COMPONENT(InputRedirect)
public:
    eng::Ref<eng::GameObject> target;
    static void describe(eng::Fields<InputRedirect>& f) { KC_FIELDS(f, target); }
};

/// A diagnostic listener: logs every pointer event while enabled.
class InputManagerEventTest : public eng::Component {
    KC_COMPONENT(InputManagerEventTest)
public:
    bool showPressedEvent = false;
    bool showGrabUpdateEvent = false;
    static void describe(eng::Fields<InputManagerEventTest>& f) {
        KC_FIELDS(f, showPressedEvent, showGrabUpdateEvent);
    }
    void onEnable() override;
    void onDisable() override;

private:
    std::vector<std::pair<TouchInputManager::ListenerList*, int>> ids_;
};

}  // namespace kc

KC_ENUM(kc::TouchInputManager::RaycastMode, {"Raycast2D", 0}, {"Raycast3D", 1})
