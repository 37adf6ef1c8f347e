/*
 * Gives each current touch, and the mouse while no finger is down, a pooled InputHandle, and
 * delivers the events of those handles. Every frame update() registers handles for new pointers,
 * while releases wait for the end of the frame. The Send functions call the receivers on the
 * target object first and the static listener list second. inputHandleIds keeps the order of
 * arrival and inputHandles the lookup by id, so both must change together. A dispatch depth shared
 * by all lists holds back listener changes while any event is being delivered.
 */
#include "input/touch_input_manager.h"

#include <algorithm>

#include "engine/core/guarded.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "input/pointer_events.h"

namespace kc {

eng::Ref<TouchInputManager> TouchInputManager::instance;
Plane TouchInputManager::inputPlane;
TouchInputManager::ListenerList TouchInputManager::OnPointerClick, TouchInputManager::OnPointerDown,
    TouchInputManager::OnPointerUp, TouchInputManager::OnPointerPressed,
    TouchInputManager::OnPointerOver, TouchInputManager::OnPointerOut,
    TouchInputManager::OnStartGrab, TouchInputManager::OnUpdateGrab, TouchInputManager::OnEndGrab;

// These are the settings; the handles, the pool and the pressed state are left out because they
// are built while running.
void TouchInputManager::describe(eng::Fields<TouchInputManager>& f) {
    KC_FIELDS(f, ignorePressedGrab, useMouse, manualCamera, layerMask, raycastMode, enableInput);
}

// --- listener lists --------------------------------------------------------------------------

namespace {
// Changes to a list while it is being called wait for the dispatch to end.
int dispatchDepth = 0;
// One queue serves all the lists, so a change to one list also waits while a different list, or a
// target's own components, are being called.
std::vector<std::function<void()>> pendingListChanges;

// Does nothing until the outermost dispatch has ended: an event sent from inside a receiver brings
// the depth from 2 back to 1, and the queue stays as it is. Changes then run in the order they
// were made, so a listener added and removed during one dispatch ends up removed.
void afterDispatch() {
    if (dispatchDepth > 0 || pendingListChanges.empty()) return;
    // The queue is emptied before the changes run, so that none of them is applied a second time.
    auto changes = std::move(pendingListChanges);
    pendingListChanges.clear();
    for (auto& c : changes) c();
}
}  // namespace

// The id is given out at once even when the insertion is queued, so a caller can already pass it
// to remove() during the same dispatch.
int TouchInputManager::ListenerList::add(Listener l) {
    int id = next_++;
    if (dispatchDepth > 0)
        pendingListChanges.push_back([this, id, l = std::move(l)] { items_.emplace_back(id, l); });
    else
        items_.emplace_back(id, std::move(l));
    return id;
}

// An id that is not in the list changes nothing. A listener removed during a dispatch may still be
// called until the outermost dispatch ends, so whatever it captured must stay alive that long.
void TouchInputManager::ListenerList::remove(int id) {
    auto doRemove = [this, id] { std::erase_if(items_, [id](auto& p) { return p.first == id; }); };
    if (dispatchDepth > 0)
        pendingListChanges.push_back(doRemove);
    else
        doRemove();
}

void TouchInputManager::ListenerList::call(eng::GameObject* target, InputHandle& h) const {
    ++dispatchDepth;
    // Walks the list itself, not a copy; the raised depth keeps add() and remove() from changing
    // it during the loop.
    for (auto& [id, fn] : items_) {
        try {
            fn(target, h);
        } catch (const std::exception& e) {
            // A listener that throws is logged and the next ones still run; catching here also
            // lets the depth be lowered again below.
            eng::logError(std::string(e.what()) + " (in a pointer event listener)");
        }
    }
    --dispatchDepth;
    afterDispatch();
}

// --- dispatch ----------------------------------------------------------------------------------

namespace {

/// Step 1 of every dispatch: the enabled receivers on the target itself, collected before the
/// first is called; a receiver destroyed meanwhile is skipped.
template <class I, class Call>
void deliver(eng::GameObject* target, InputHandle& h, const char* what, Call call) {
    // With no target, or an inactive one, no component is called, but the Send functions still go
    // on to the static listeners, which must therefore accept a null target.
    if (!target || !target->activeInHierarchy()) return;
    constexpr int kInline = 16;
    // The first 16 receivers fit on the stack, so the usual event needs no allocation for them.
    // With 18 receivers, 16 go here and 2 into the vector; calling this array first keeps the
    // component order.
    eng::Ref<eng::Component> inlineBuf[kInline];
    std::vector<eng::Ref<eng::Component>> overflow;
    int n = 0;
    for (auto& c : target->components()) {
        // Enabled is tested only while collecting: a receiver that an earlier one disables during
        // this event is still called.
        if (!c->enabled() || !dynamic_cast<I*>(c.get())) continue;
        if (n < kInline)
            inlineBuf[n++] = c.get();
        else
            overflow.emplace_back(c.get());
    }
    ++dispatchDepth;
    auto one = [&](eng::Ref<eng::Component>& r) {
        eng::Component* c = r.get();
        if (!c || c->isDestroying()) return;
        eng::guarded(*c, what, [&] { call(*dynamic_cast<I*>(c), h); });
    };
    for (int i = 0; i < n; ++i) one(inlineBuf[i]);
    for (auto& r : overflow) one(r);
    --dispatchDepth;
    // If this was the outermost dispatch, listener changes made by the receivers apply now, before
    // the static call that follows. A listener added inside a component's OnPointerDown therefore
    // already hears that same press.
    afterDispatch();
}

template <class I>
I* firstOf(eng::GameObject* target) {
    return target ? target->getComponent<I>() : nullptr;
}

template <class I>
bool hasEnabled(eng::GameObject* target) {
    if (!target || !target->activeInHierarchy()) return false;
    for (auto& c : target->components())
        if (c->enabled() && dynamic_cast<I*>(c.get())) return true;
    return false;
}

}  // namespace

// The pattern of all the Send functions: components on the target first, then the static list,
// which is called whether or not any component received the event.
void TouchInputManager::SendPointerOverEvent(eng::GameObject* t, InputHandle& h) {
    deliver<ICustomPointerOverEvent>(t, h, "OnPointerOver",
                                     [](auto& r, auto& h) { r.OnPointerOver(h); });
    OnPointerOver.call(t, h);
}
void TouchInputManager::SendPointerOutEvent(eng::GameObject* t, InputHandle& h) {
    deliver<ICustomPointerOutEvent>(t, h, "OnPointerOut",
                                    [](auto& r, auto& h) { r.OnPointerOut(h); });
    OnPointerOut.call(t, h);
}
void TouchInputManager::SendPointerDownEvent(eng::GameObject* t, InputHandle& h) {
    deliver<ICustomPointerDownEvent>(t, h, "OnPointerDown",
                                     [](auto& r, auto& h) { r.OnPointerDown(h); });
    OnPointerDown.call(t, h);
}
void TouchInputManager::SendPointerPressedEvent(eng::GameObject* t, InputHandle& h) {
    deliver<ICustomPointerPressEvent>(t, h, "OnPointerPressed",
                                      [](auto& r, auto& h) { r.OnPointerPressed(h); });
    OnPointerPressed.call(t, h);
}
void TouchInputManager::SendStartGrabEvent(eng::GameObject* t, InputHandle& h) {
    deliver<ICustomPointerGrabEvent>(t, h, "OnStartGrab",
                                     [](auto& r, auto& h) { r.OnStartGrab(h); });
    OnStartGrab.call(t, h);
}
void TouchInputManager::SendUpdateGrabEvent(eng::GameObject* t, InputHandle& h) {
    deliver<ICustomPointerGrabEvent>(t, h, "OnUpdateGrab",
                                     [](auto& r, auto& h) { r.OnUpdateGrab(h); });
    OnUpdateGrab.call(t, h);
}
void TouchInputManager::SendPointerUpEvent(eng::GameObject* t, InputHandle& h) {
    deliver<ICustomPointerUpEvent>(t, h, "OnPointerUp", [](auto& r, auto& h) { r.OnPointerUp(h); });
    OnPointerUp.call(t, h);
}
void TouchInputManager::SendPointerClickEvent(eng::GameObject* t, InputHandle& h) {
    deliver<ICustomPointerClickEvent>(t, h, "OnPointerClicked",
                                      [](auto& r, auto& h) { r.OnPointerClicked(h); });
    OnPointerClick.call(t, h);
}
void TouchInputManager::SendEndGrabEvent(eng::GameObject* t, InputHandle& h) {
    deliver<ICustomPointerGrabEvent>(t, h, "OnEndGrab", [](auto& r, auto& h) { r.OnEndGrab(h); });
    OnEndGrab.call(t, h);
}

// False for a missing or inactive target and for one without an enabled grab receiver; otherwise
// the component decides through grabEnabled().
bool TouchInputManager::IsGrabbable(eng::GameObject* target) {
    if (!hasEnabled<ICustomPointerGrabEvent>(target)) return false;
    return firstOf<ICustomPointerGrabEvent>(target)->grabEnabled();
}

bool TouchInputManager::DoGrabOnPressed(eng::GameObject* target) {
    if (!hasEnabled<ICustomPointerGrabEventSettings>(target)) return false;
    return firstOf<ICustomPointerGrabEventSettings>(target)->grabOnPressed();
}

// --- the manager ---------------------------------------------------------------------------------

void TouchInputManager::awake() {
    eng::Engine& e = eng::engine();
    eng::GameObject* tmpl = e.createObject("Input Handle Template", &gameObject());
    // Switched off before it gets its InputHandle, so the template serves for copying and does not
    // act as a pointer itself.
    tmpl->setActive(false);
    tmpl->addComponent<InputHandle>();
    handleTemplate = tmpl;
    eng::GameObject* pool = e.createObject("Pool", &gameObject());
    instantiator.containerTransform = pool;
    instantiator.templateObject = tmpl;
    instantiator.instanceName = "Input Handle";
    // Needs the container and template set above, since the copies are made right here. They are
    // named "Input Handle 0" to "Input Handle 4"; a sixth pointer at the same time makes the pool
    // create another.
    instantiator.CreateInstancesInPool(5);
    e.input.simulateMouseWithTouches = false;  // a touch is never also the mouse
}

// The manager enabled last becomes the instance. Disabling does not clear it, only destruction
// does.
void TouchInputManager::onEnable() {
    instance = this;
}

void TouchInputManager::onDestroy() {
    // Checked first so that an old manager, destroyed after another took over, does not clear the
    // new one.
    if (instance == this) instance = nullptr;
}

eng::Camera* TouchInputManager::cam() const {
    if (eng::Camera* c = manualCamera.get()) return c;
    return eng::Camera::main();
}

InputHandle* TouchInputManager::GetInputHandleByFingerId(int fingerId) const {
    auto it = inputHandles.find(fingerId);
    return it == inputHandles.end() ? nullptr : it->second.get();
}

InputHandle* TouchInputManager::GetInputHandleByRawId(int listId) const {
    // The size becomes an int before 1 is subtracted, so with no pointers the message reads
    // "outside 0 to -1" instead of showing a huge number.
    if (listId < 0 || listId >= int(inputHandleIds.size()))
        throw eng::Error("GetInputHandleByRawId: index " + std::to_string(listId) +
                         " outside 0 to " + std::to_string(int(inputHandleIds.size()) - 1));
    return GetInputHandleByFingerId(inputHandleIds[size_t(listId)]);
}

void TouchInputManager::update() {
    eng::Engine& e = eng::engine();
    // Distance 0 puts the plane through the world origin, facing along this object's forward axis;
    // turning the manager turns the plane.
    inputPlane = {transform().forward().normalized(), 0};
    // Without input enabled or without a camera, the else branch lets go of all pointers.
    if (enableInput && cam()) {
        if (!heldUntilLifted_.empty())
            std::erase_if(heldUntilLifted_, [&](int id) {
                // An id stays held while its touch is still listed. A touch that just began is a
                // new press reusing the id, so the id is dropped from the held list and the loop
                // below gives it a handle in this same frame.
                for (const eng::Touch& t : e.input.touches())
                    if (t.fingerId == id) return t.phase == eng::TouchPhase::Began;
                return true;  // lifted
            });
        for (const eng::Touch& t : e.input.touches())
            if (std::find(heldUntilLifted_.begin(), heldUntilLifted_.end(), t.fingerId) ==
                heldUntilLifted_.end())
                EnsureInput(t.fingerId);
        if (useMouse) {
            // Any touch takes precedence over the mouse, whose handle (id -1) is released until no
            // touch is left.
            if (e.input.touchCount() > 0 || !e.input.mousePresent())
                EnsureNoInput(-1);
            else
                EnsureInput(-1);
        }
    } else {
        // Works on a copy of the ids, so the loop does not depend on the member list staying
        // unchanged.
        std::vector<int> ids = inputHandleIds;
        for (int id : ids) EnsureNoInput(id);
    }
    // Despite its name this is the pointer registered last: with fingers 0 and then 1 down, it is
    // finger 1. The static queries below all speak of this one.
    firstPointer =
        inputHandleIds.empty() ? nullptr : GetInputHandleByFingerId(inputHandleIds.back());
    // The old value must be saved before the new one is read; IsPointerDown() and IsPointerUp()
    // compare the two and so hold for the one frame of a change.
    lastIsAnyPointerPressed = isAnyPointerPressed;
    isAnyPointerPressed = firstPointer ? firstPointer->IsPointerPressed : false;
}

// Does nothing for an id that already has a handle, which is why update() can call it for every
// touch in every frame.
void TouchInputManager::EnsureInput(int id) {
    if (inputHandles.count(id)) return;
    eng::GameObject* obj = instantiator.CreateDisabled(&gameObject());
    // The pool keeps world placement when it hands out a copy, so the place left by its earlier
    // use is cleared here.
    obj->transform().setPosition({0, 0, 0});
    obj->transform().setRotation({});
    InputHandle* h = obj->getComponent<InputHandle>();
    // Registered before its first update runs, so that receivers called from that update can
    // already look the handle up by id.
    inputHandleIds.push_back(id);
    inputHandles[id] = h;
    ++h->generation_;  // references to its earlier presses now read as none
    h->inputId = id;
    h->firstUpdateExecuted = false;
    h->forceReleased = false;
    h->currentPointerObj = nullptr;
    h->lastPointerObj = nullptr;
    h->pointerDownObj = nullptr;
    h->grabbedObj = nullptr;
    h->IsPointerPressed = false;
    h->lastPointerPressed = false;
    // A reused handle must not report the previous pointer's speed on a tap.
    h->currVelocity = {};
    h->prevVelocity = {};
    obj->setActive(true);
    // Run by hand so that a new pointer is processed at once; firstUpdateExecuted is still false
    // during this call, which tells it apart from later ones.
    eng::guarded(*h, "update", [h] { h->update(); });
    h->firstUpdateExecuted = true;
    h->forceReleased = false;
}

void TouchInputManager::EnsureNoInput(int id) {
    for (int registered : inputHandleIds)
        if (registered == id) DestroyInput(GetInputHandleByFingerId(id));
}

void TouchInputManager::DestroyInput(InputHandle* handle) {
    if (!handle) return;
    // Converting to an InputHandleRef records the present generation, which the removal compares
    // once the frame has ended. Until then the handle stays registered and readable.
    startSequence(removeAtEndOfFrame(*handle));
}

eng::Sequence TouchInputManager::removeAtEndOfFrame(InputHandleRef handle) {
    co_await eng::endOfFrame();
    InputHandle* h = handle.get();
    // Two removals asked for in one frame both get here; the first raises the generation, so the
    // second finds none and stops.
    if (!h) co_return;  // released already, maybe serving another pointer by now
    auto it = inputHandles.find(h->inputId);
    if (it == inputHandles.end() || it->second.get() != h) co_return;  // removed already
    auto pos = std::find(inputHandleIds.begin(), inputHandleIds.end(), h->inputId);
    if (pos != inputHandleIds.end()) inputHandleIds.erase(pos);
    inputHandles.erase(it);
    // A new handle starts at generation 1, goes to 2 when handed out and to 3 here; a reference
    // taken during the press remembers 2 and now reads as none.
    ++h->generation_;
    instantiator.Destroy(&h->gameObject());
}

// Returns nullptr for no hit, for no physics world and in Raycast3D mode, which performs no test.
eng::GameObject* TouchInputManager::Raycast(const eng::Ray& ray) const {
    if (raycastMode != RaycastMode::Raycast2D) return nullptr;
    eng::PhysicsWorld* world = eng::PhysicsWorld::find();
    if (!world) return nullptr;
    eng::RaycastHit2D hit = world->raycast3D(ray.origin, ray.direction, layerMask);
    if (!hit) return nullptr;
    eng::GameObject* obj = hit.hitObject();
    // A single step is followed: the target's own redirect, if it has one, is not consulted. A
    // redirect without a target hides the object from the pointer.
    if (auto* redirect = obj ? obj->getComponent<InputRedirect>() : nullptr)
        return redirect->target.get();
    return obj;
}

// Only sets a flag; the handles stay registered, and their up and end-of-grab events are not sent
// from here.
void TouchInputManager::ReleaseAll() {
    for (auto& [id, h] : inputHandles)
        if (h) h->forceReleased = true;
}

void TouchInputManager::ReleaseAllUntilLifted() {
    ReleaseAll();
    // Touches alone are recorded, each id once; the mouse gets no entry, so it is not kept from
    // being registered again.
    for (const eng::Touch& t : eng::engine().input.touches())
        if (std::find(heldUntilLifted_.begin(), heldUntilLifted_.end(), t.fingerId) ==
            heldUntilLifted_.end())
            heldUntilLifted_.push_back(t.fingerId);
}

// Like the queries that follow, answers false or none when there is no live manager, so callers
// need not test instance.
bool TouchInputManager::IsPointerPressed() {
    return instance && instance->isAnyPointerPressed;
}
bool TouchInputManager::IsPointerDown() {
    return instance && instance->isAnyPointerPressed && !instance->lastIsAnyPointerPressed;
}
bool TouchInputManager::IsPointerUp() {
    return instance && !instance->isAnyPointerPressed && instance->lastIsAnyPointerPressed;
}
InputHandle* TouchInputManager::firstInput() {
    return instance ? instance->firstPointer.get() : nullptr;
}
eng::GameObject* TouchInputManager::currentPointerObj() {
    InputHandle* h = firstInput();
    return h ? h->currentPointerObj.get() : nullptr;
}
eng::GameObject* TouchInputManager::grabbedObj() {
    InputHandle* h = firstInput();
    return h ? h->grabbedObj.get() : nullptr;
}
// Gives the origin when there is no pointer, which looks the same as a pointer placed there; test
// firstInput() where the difference matters.
eng::Vec3 TouchInputManager::worldPos() {
    InputHandle* h = firstInput();
    return h ? h->position() : eng::Vec3{};
}

// --- the diagnostic listener
// ------------------------------------------------------------------------

void InputManagerEventTest::onEnable() {
    auto name = [](eng::GameObject* o) { return o ? o->name() : std::string("(none)"); };
    // Remembers the list along with the id, because ids are counted per list and mean nothing
    // without it.
    auto add = [this](TouchInputManager::ListenerList& list, TouchInputManager::Listener l) {
        ids_.emplace_back(&list, list.add(std::move(l)));
    };
    using M = TouchInputManager;
    // Captures by copy, because the name helper is a local that is gone by the time an event
    // arrives.
    add(M::OnStartGrab, [=](eng::GameObject* o, InputHandle& h) {
        eng::logMessage("InputManager_OnStartGrab " + name(o) + " " + h.ToString());
    });
    // The flag is read through this at each event, so switching it while enabled takes effect
    // immediately.
    add(M::OnUpdateGrab, [=, this](eng::GameObject* o, InputHandle& h) {
        if (showGrabUpdateEvent)
            eng::logMessage("InputManager_OnUpdateGrab " + name(o) + " " + h.ToString());
    });
    add(M::OnEndGrab, [=](eng::GameObject* o, InputHandle& h) {
        eng::logMessage("InputManager_OnEndGrab " + name(o) + " " + h.ToString());
    });
    add(M::OnPointerClick, [=](eng::GameObject* o, InputHandle& h) {
        eng::logMessage("InputManager_OnPointerClick " + name(o) + " " + h.ToString());
    });
    add(M::OnPointerDown, [=](eng::GameObject* o, InputHandle& h) {
        eng::logMessage("InputManager_OnPointerDown " + name(o) + " " + h.ToString());
    });
    add(M::OnPointerUp, [=](eng::GameObject* o, InputHandle& h) {
        eng::logMessage("InputManager_OnPointerUp " + name(o) + " " + h.ToString());
    });
    add(M::OnPointerOver, [=](eng::GameObject* o, InputHandle& h) {
        eng::logMessage("InputManager_OnPointerOver " + name(o) + " " + h.ToString());
    });
    add(M::OnPointerOut, [=](eng::GameObject* o, InputHandle& h) {
        eng::logMessage("InputManager_OnPointerOut " + name(o) + " " + h.ToString());
    });
    add(M::OnPointerPressed, [this](eng::GameObject* o, InputHandle& h) {
        // Here the object's own text form, without the "(none)" stand-in.
        if (showPressedEvent)
            eng::logMessage("InputManager_OnPointerPressed " +
                            (o ? o->name() + " (GameObject)" : std::string("null")) + " " +
                            h.ToString());
    });
}

void InputManagerEventTest::onDisable() {
    // These listeners capture this, so they must leave the lists when the component is disabled;
    // clearing the pairs lets the next enable start afresh.
    for (auto& [list, id] : ids_) list->remove(id);
    ids_.clear();
}

}  // namespace kc
