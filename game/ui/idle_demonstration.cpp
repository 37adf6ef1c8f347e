/*
 * Runs a wait-then-show timer and moves the hand by it. Each frame update() reduces mouse and
 * touches to two flags for step(), which either restarts the wait through Poke() or advances the
 * clocks. Once the wait is over, step() opens a showing, and place() puts the hand where pointAt()
 * says, mapped through the object space() picks. showTime is both the position in the gesture and
 * the flag for showing, so hide() ends a showing by setting it to -1.
 */
#include "game/ui/idle_demonstration.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/collider2d.h"
#include "game/ui/bubble_messages.h"

namespace kc {

namespace {

// The hand comes down onto the start, moves, and rests a moment at the end before it goes.
constexpr float kLead = 0.35f;
constexpr float kRest = 0.45f;
constexpr float kPressedScale = 0.82f;

float smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

}  // namespace

void IdleDemonstration::describe(eng::Fields<IdleDemonstration>& f) {
    KC_FIELDS(f, hand, target, targets, path, pathSeconds, idleSeconds, repeatSeconds, message);
    KC_STATE(f, idleTime, showTime, shownCount);
    // pointAt() divides by this length, so zero must not get through.
    f.check(
        "pathSeconds", [](const IdleDemonstration& d) { return d.pathSeconds > 0; },
        "a length above 0 seconds");
    f.check(
        "repeatSeconds", [](const IdleDemonstration& d) { return d.repeatSeconds > 0; },
        "a time above 0 seconds");
    f.method("Poke", &IdleDemonstration::Poke);
}

float IdleDemonstration::showingSeconds() const {
    return kLead + pathSeconds + kRest;
}

eng::Vec2 IdleDemonstration::pointAt(float t, float* press) const {
    if (press) *press = 0;
    if (path.empty()) return {0, 0};
    if (path.size() == 1) {
        // Two taps over the gesture's time.
        const float u = std::clamp((t - kLead) / pathSeconds, 0.0f, 1.0f);
        // The phase runs from 0 to 1 twice: u = 0.25 gives 0.5, a full press, and u = 0.5 gives 0,
        // the lift between the taps.
        const float phase = std::fmod(u * 2, 1.0f);
        if (press && u < 1) *press = std::sin(phase * 3.14159265f);
        return path[0];
    }
    float total = 0;
    for (size_t i = 1; i < path.size(); ++i) total += (path[i] - path[i - 1]).length();
    if (press) *press = (t >= kLead * 0.5f && t <= kLead + pathSeconds) ? 1.0f : 0.0f;
    float along = smooth((t - kLead) / pathSeconds) * total;
    for (size_t i = 1; i < path.size(); ++i) {
        const float len = (path[i] - path[i - 1]).length();
        // Skips zero-length segments, which repeated points make, so the division by len is always
        // defined.
        if (along <= len && len > 0) return path[i - 1] + (path[i] - path[i - 1]) * (along / len);
        along -= len;
    }
    // Reached when rounding leaves a remainder after the last segment, or when all points
    // coincide.
    return path.back();
}

const eng::GameObject* IdleDemonstration::space() const {
    if (targets.empty()) return target ? target.get() : &gameObject();
    // Looked up anew for each placement, so a showing can move on to the next target midway.
    for (const eng::Ref<eng::GameObject>& t : targets) {
        const eng::GameObject* o = t.get();
        if (!o || !o->activeInHierarchy()) continue;
        const auto* collider = o->getComponent<eng::Collider2D>();
        if (!collider || collider->enabled()) return o;
    }
    return nullptr;
}

void IdleDemonstration::Poke() {
    idleTime = 0;
    nextShow_ = idleSeconds;
    hide();
}

void IdleDemonstration::hide() {
    showTime = -1;
    if (eng::GameObject* h = hand.get()) {
        if (haveScale_) h->transform().setLocalScale(handScale_);
        h->setActive(false);
    }
}

void IdleDemonstration::place() {
    eng::GameObject* h = hand.get();
    if (!h) return;
    // Taken once, before the first scaling; read later, it would include the squeeze and the hand
    // would shrink further each frame.
    if (!haveScale_) {
        handScale_ = h->transform().localScale();
        haveScale_ = true;
    }
    float press = 0;
    const eng::Vec2 p = pointAt(showTime, &press);
    const eng::GameObject* where = space();
    if (!where) return;
    const eng::Vec3 world = where->transform().transformPoint({p.x, p.y, 0});
    h->transform().setPosition({world.x, world.y, h->transform().position().z});
    // Comes in from a little larger, and squeezes while pressing.
    const float appear = smooth(showTime / kLead);
    // Starts at 1.25 times the hand's own scale; fully arrived and pressed it is 1 * 0.82.
    const float s = (1.25f - 0.25f * appear) * (1 - (1 - kPressedScale) * press);
    h->transform().setLocalScale(handScale_ * s);
}

void IdleDemonstration::step(float dt, bool pressed, bool held) {
    if (pressed || held) {
        // A finger that stays down after the reset needs no second one, as idleTime is already 0.
        if (pressed || isShowing() || idleTime > 0) Poke();
        return;
    }
    idleTime += dt;
    if (isShowing()) {
        showTime += dt;
        if (showTime >= showingSeconds()) {
            hide();
            return;
        }
        place();
        return;
    }
    if (idleTime < nextShow_ || path.empty()) return;
    const eng::GameObject* where = space();
    // nextShow_ is left alone here, so the check repeats each frame until a target is available.
    if (!where) return;
    // Counted from start to start: with the defaults, showings begin at about 5 and 14 idle
    // seconds.
    nextShow_ = idleTime + repeatSeconds;
    showTime = 0;
    ++shownCount;
    if (eng::GameObject* h = hand.get()) h->setActive(true);
    place();
    if (message.text || message.audioClip)
        if (BubbleMessages* bubbles = BubbleMessages::instance.get())
            bubbles->baseLayer().SetMessage(BubbleMessageData(message, true, false));
    eng::engine().trace("demo.shown", {{"target", where->path()}, {"count", shownCount}});
}

void IdleDemonstration::onEnable() {
    Poke();
}

void IdleDemonstration::onDisable() {
    hide();
}

void IdleDemonstration::update() {
    const eng::Input& in = eng::engine().input;
    bool pressed = in.mouseButtonDown(0), held = in.mouseButton(0);
    for (const eng::Touch& t : in.touches()) {
        if (t.phase == eng::TouchPhase::Began) pressed = true;
        if (t.phase != eng::TouchPhase::Ended && t.phase != eng::TouchPhase::Canceled) held = true;
    }
    step(eng::engine().time.deltaTime, pressed, held);
}

}  // namespace kc
