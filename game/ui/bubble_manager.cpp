#include "game/ui/bubble_manager.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/ui_canvas.h"
#include "engine/render/ui_events.h"
#include "engine/render/ui_graphics.h"
#include "game/ui/bubble.h"

namespace kc {

namespace {

float templateHeight(const eng::GameObject& templ) {
    const auto* rt = templ.getComponent<eng::ui::RectTransform>();
    return rt ? rt->rect().h : 0;
}

// The rectangle the container lays its children out in, in its own space.
eng::Rect containerRect(const eng::GameObject& container) {
    if (const auto* rt = container.getComponent<eng::ui::RectTransform>()) return rt->rect();
    if (const auto* canvas = container.getComponent<eng::ui::Canvas>()) return canvas->rect();
    return {0, 0, 0, 0};
}

// Puts the bubble's pivot at `point` of the container, turned as the container is. The
// interface layout places rectangles by their anchors, so the anchored position is set to
// land there; the local position is set too, for the frame before the next layout.
void placeInContainer(eng::GameObject& bubble, eng::GameObject& container, eng::Vec2 point) {
    eng::Transform& t = bubble.transform();
    t.setLocalRotation({});
    t.setLocalPosition({point.x, point.y, 0});
    if (auto* rt = bubble.getComponent<eng::ui::RectTransform>()) {
        eng::RectAnchors a = rt->anchors();
        a.anchoredPosition = {0, 0};
        const eng::Rect r = a.rectIn(containerRect(container));
        const eng::Vec2 pivotAtZero{r.x + a.pivot.x * r.w, r.y + a.pivot.y * r.h};
        rt->anchoredPosition = point - pivotAtZero;
    }
}

std::string textOf(const eng::GameObject& bubble) {
    const auto* t = bubble.getComponentInChildren<eng::ui::Text>(true);
    return t ? t->text : std::string();
}

// Puts the words and the voice line in, and plays the line.
void sayIn(eng::GameObject& bubble, const BubbleMessage& msg) {
    if (auto* t = bubble.getComponentInChildren<eng::ui::Text>(true))
        t->text = msg.text.value_or("");
    if (auto* a = bubble.getComponentInChildren<eng::AudioSource>(true)) {
        a->clip = msg.audioClip;
        a->play();
    }
}

eng::Json traceFields(const BubbleMessage& msg) {
    eng::Json f = {{"text", msg.text ? eng::Json(*msg.text) : eng::Json()}};
    if (msg.audioClip)
        f["clip"] = msg.audioClip->path.empty() ? msg.audioClip->name : msg.audioClip->path;
    return f;
}

eng::GameObject* makeBubble(const eng::GameObject& templ, eng::GameObject& container,
                            eng::Vec2 point) {
    eng::GameObject* obj = eng::engine().instantiate(templ, &container, false);
    placeInContainer(*obj, container, point);
    if (!obj->getComponent<Bubble>())
        eng::logWarning("BubbleManager: the bubble template '" + templ.name() +
                        "' has no Bubble component; its bubbles vanish without leaving");
    return obj;
}

// Starts the bubble's leaving animation; without a Bubble there is none to wait for.
void letLeave(eng::GameObject& obj, const char* kind) {
    eng::engine().trace("bubble.cleared", {{"kind", kind}, {"text", textOf(obj)}});
    if (Bubble* b = obj.getComponent<Bubble>())
        b->destroy = true;
    else
        eng::engine().destroy(&obj);
}

}  // namespace

void BubbleManager::ShowMessage(const BubbleMessageData& msg) {
    if (eng::GameObject* shown = message.get(); shown && msg.reuseExisting) {
        sayIn(*shown, msg.message);
        eng::Json f = traceFields(msg.message);
        f["reused"] = true;
        eng::engine().trace("bubble.message", std::move(f));
        return;
    }
    ClearMessage();
    if (!msg.message.text) return;
    const eng::GameObject& templ = *messageTemplate;
    eng::GameObject* obj = makeBubble(templ, *messageContainer, {0, -templateHeight(templ)});
    sayIn(*obj, msg.message);
    message = obj;
    eng::engine().trace("bubble.message", traceFields(msg.message));
}

void BubbleManager::ClearMessage() {
    if (eng::GameObject* shown = message.get()) letLeave(*shown, "message");
    message = nullptr;
}

void BubbleManager::AddButton(const BubbleButtonData& data, float delay) {
    const eng::GameObject& templ = *buttonTemplate;
    const float h = templateHeight(templ) + verticalPadding;
    eng::GameObject* obj = makeBubble(templ, *buttonContainer, {0, h * float(buttons.size())});
    Bubble* bubble = obj->getComponent<Bubble>();
    if (auto* button = obj->getComponentInChildren<eng::ui::Button>(true)) {
        eng::Ref<eng::GameObject> self = obj;
        button->addListener([self, action = data.action, label = data.msg.text.value_or("")] {
            // A bubble on its way out takes no more clicks, so the action runs at most once
            // for the clicks that cleared it.
            eng::GameObject* o = self.get();
            if (!o) return;
            if (Bubble* b = o->getComponent<Bubble>(); b && b->destroy) return;
            eng::engine().trace("bubble.clicked", {{"text", label}});
            if (action) action();
        });
    } else {
        eng::logWarning("BubbleManager: the button template '" + templ.name() +
                        "' has no ui::Button; its bubbles cannot be clicked");
    }
    sayIn(*obj, data.msg);
    if (bubble) bubble->startDelay = delay;
    buttons.push_back(obj);
    eng::Json f = traceFields(data.msg);
    f["index"] = buttons.size() - 1;
    f["delay"] = std::round(double(delay) * 1e4) / 1e4;  // 0.3, not 0.30000001
    eng::engine().trace("bubble.button", std::move(f));
}

void BubbleManager::ClearButtons() {
    for (auto& b : buttons)
        if (eng::GameObject* obj = b.get()) letLeave(*obj, "button");
    buttons.clear();
}

}  // namespace kc
