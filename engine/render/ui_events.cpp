/*
 * Turns mouse and touch state into down, up and click calls on components, and finds the graphics
 * under a screen point. Each update runs processPointers, which passes started and ended pointers
 * to press and release; both cast through raycastAll into the shared scratch_ list and climb from
 * the front hit to find a handler. pointers_ keeps an entry per held pointer from press to
 * release, keyed by finger id or -1 for the mouse. Button receives these calls, keeps pressed_ and
 * runs its listeners, and lateUpdate turns the state into a tint.
 */
#include "engine/render/ui_events.h"
#include "engine/core/small_sort.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/ui_canvas.h"
#include "engine/render/ui_graphics.h"

namespace eng::ui {

template <class T>
T* findHandlerInParents(GameObject* obj, GameObject** owner) {
    for (GameObject* o = obj; o; o = o->parent()) {
        for (auto& c : o->components()) {
            if (!c->isActiveAndEnabled()) continue;
            // The handler interfaces do not derive from Component, so this is a cross-cast
            // resolved at run time from the component's real type.
            if (auto* t = dynamic_cast<T*>(c.get())) {
                if (owner) *owner = o;
                return t;
            }
        }
    }
    return nullptr;
}
// The template's body is visible only in this file, so other files can link only against the
// handler types instantiated here.
template PointerDownHandler* findHandlerInParents<PointerDownHandler>(GameObject*, GameObject**);
template PointerUpHandler* findHandlerInParents<PointerUpHandler>(GameObject*, GameObject**);
template PointerClickHandler* findHandlerInParents<PointerClickHandler>(GameObject*, GameObject**);

Selectable* Selectable::findInParents(GameObject* obj) {
    for (GameObject* o = obj; o; o = o->parent())
        if (auto* s = o->getComponent<Selectable>()) return s;
    return nullptr;
}

void Selectable::lateUpdate() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // Disabled wins over pressed, so a control switched off while held shows disabledColor at
    // once.
    g->tint = !interactable ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Button::describe(Fields<Button>& f) {
    KC_FIELDS(f, interactable, targetGraphic, normalColor, pressedColor, disabledColor);
}

int Button::addListener(std::function<void()> fn) {
    listeners_.emplace_back(nextId_, std::move(fn));
    // Ids are not reused, even after removeAllListeners, so a stale id cannot remove a later
    // listener.
    return nextId_++;
}

void Button::removeListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const auto& p) { return p.first == id; }),
                     listeners_.end());
}

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    // A listener may add or remove listeners (or destroy the button): run a copy.
    auto copy = listeners_;
    // Because the copy is walked, a listener removed by an earlier one still runs in this click,
    // and one added during it waits for the next.
    for (auto& [id, fn] : copy)
        if (fn) fn();
}

void Button::onPointerDown(const PointerEventData&) {
    pressed_ = interactable;
}
void Button::onPointerUp(const PointerEventData&) {
    pressed_ = false;
}
void Button::onPointerClick(const PointerEventData&) {
    click();
}

EventSystem* EventSystem::current() {
    if (!Engine::exists()) return nullptr;
    const auto& live = engine().enabledComponents(componentTypeInfo<EventSystem>());
    return live.empty() ? nullptr : static_cast<EventSystem*>(live.front());
}

void EventSystem::raycastAll(Vec2 screen, std::vector<RaycastHit>& out) const {
    out.clear();
    if (!Engine::exists()) return;
    static std::vector<Canvas*> canvases;
    rootCanvases(canvases);
    // Stability keeps canvases of equal sortingOrder in the order rootCanvases gave: orders 0, 5,
    // 0 become 5 and then the two zeros as found.
    stableSortSmall(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder > b->sortingOrder;
    });
    for (Canvas* c : canvases) {
        const auto& gs = c->graphics();
        for (auto it = gs.rbegin(); it != gs.rend(); ++it) {
            Graphic* g = it->get();
            // The list dates from the last layout, so a graphic may have gone or been disabled
            // since.
            if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
            if (!g->hitTest(screen)) continue;
            // The size before the push is the depth, so numbering runs on across canvases instead
            // of restarting at 0 for each.
            out.push_back({&g->gameObject(), g, c, screen, int(out.size())});
        }
    }
}

bool EventSystem::isPointerOverElement(Vec2 screen) const {
    raycastAll(screen, scratch_);
    bool any = !scratch_.empty();
    scratch_.clear();
    return any;
}

void EventSystem::update() {
    processPointers();
}

void EventSystem::press(int id, Vec2 pos) {
    raycastAll(pos, scratch_);
    PointerState st;
    st.pressPosition = pos;
    if (!scratch_.empty()) {
        // Only the front hit counts. If neither it nor an ancestor has a handler, nothing behind
        // it is tried, so a plain graphic with raycastTarget set blocks the controls beneath it.
        GameObject* hit = scratch_.front().element;
        GameObject* downOwner = nullptr;
        GameObject* clickOwner = nullptr;
        PointerDownHandler* down = findHandlerInParents<PointerDownHandler>(hit, &downOwner);
        // Looked up separately because the click owner may be another ancestor: with a down
        // handler on a child and a click handler on its parent, the child gets down and up and the
        // parent gets the click.
        findHandlerInParents<PointerClickHandler>(hit, &clickOwner);
        st.clickTarget = clickOwner;
        // The object pressed is the down receiver, else the one that would take the click.
        st.pressTarget = downOwner ? downOwner : clickOwner;
        if (down) {
            PointerEventData e{id, pos, pos, downOwner};
            down->onPointerDown(e);
        }
    }
    scratch_.clear();
    // Stored even when nothing was hit, so the pointer counts as held until its release.
    pointers_[id] = st;
}

void EventSystem::release(int id, Vec2 pos) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    PointerState st = it->second;
    // Erased before any handler runs, so the state is already that of a released pointer when user
    // code is called.
    pointers_.erase(it);
    GameObject* target = st.pressTarget.get();
    PointerEventData e{id, pos, st.pressPosition, target};
    if (target) {
        for (auto& c : target->components())
            if (auto* up = dynamic_cast<PointerUpHandler*>(c.get());
                up && c->isActiveAndEnabled()) {
                up->onPointerUp(e);
                break;
            }
    }
    GameObject* clickTarget = st.clickTarget.get();
    if (!clickTarget) return;
    // Only the owners are compared, so pressing a button's label and releasing on its background
    // still clicks, as does dragging off and back.
    raycastAll(pos, scratch_);
    GameObject* nowOwner = nullptr;
    if (!scratch_.empty())
        findHandlerInParents<PointerClickHandler>(scratch_.front().element, &nowOwner);
    scratch_.clear();
    if (nowOwner != clickTarget) return;
    for (auto& c : clickTarget->components())
        if (auto* click = dynamic_cast<PointerClickHandler*>(c.get());
            click && c->isActiveAndEnabled()) {
            click->onPointerClick(e);
            break;
        }
}

void EventSystem::processPointers() {
    if (!Engine::exists()) return;
    const Input& in = engine().input;
    bool touchesListed = in.touchCount() > 0;
    for (const Touch& t : in.touches()) {
        if (t.phase == TouchPhase::Began)
            press(t.fingerId, t.position);
        else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            release(t.fingerId, t.position);
    }
    // Touches that vanished without an end (focus lost) release where they were last seen.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        int id = it->first;
        bool listed = id == -1 || std::any_of(in.touches().begin(), in.touches().end(),
                                              [id](const Touch& t) { return t.fingerId == id; });
        if (!listed) {
            Vec2 at = it->second.pressPosition;
            // Step on before the call: release erases this entry, which invalidates only iterators
            // to that element.
            ++it;
            release(id, at);
        } else {
            ++it;
        }
    }
    // A mouse entry held when a touch begins stays in pointers_ while touches are listed, and is
    // released on the first later pass without touches that finds the button up.
    if (touchesListed || !in.mousePresent()) {
        if (!touchesListed && pointers_.count(-1) && !in.mouseButton(0))
            release(-1, in.mousePosition());
        return;
    }
    // Press comes before release, so a button pushed and let go within one frame still gives down,
    // up and click.
    if (in.mouseButtonDown(0)) press(-1, in.mousePosition());
    if (in.mouseButtonUp(0) || (pointers_.count(-1) && !in.mouseButton(0)))
        release(-1, in.mousePosition());
}

}  // namespace eng::ui
