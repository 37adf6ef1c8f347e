/*
 * Turns pointer events on a scene object into clicks and runs the click actions. A press stores
 * the pointer's handle; a release checks that handle and the pointer's speed before calling
 * InvokeOnClick, and update drops the handle once its pointer is no longer pressed.
 * SpriteButtonHook registers one code action on behalf of another component and keeps the id
 * needed to take it off again.
 */
#include "game/ui/sprite_button.h"

#include "engine/core/engine.h"
#include "engine/core/guarded.h"
#include "engine/core/log.h"

namespace kc {

void SpriteButton::describe(eng::Fields<SpriteButton>& f) {
    KC_FIELDS(f, isOver, onClickButton, maxSpeedForClick);
    f.method("InvokeOnClick", &SpriteButton::InvokeOnClick);
}

// Ids count up from 1 and are not reused after a removal, so an old id cannot hit a newer action
// and 0 matches none.
int SpriteButton::AddOnClick(std::function<void()> action) {
    actions_.emplace_back(nextId_, std::move(action));
    return nextId_++;
}

void SpriteButton::RemoveOnClick(int id) {
    std::erase_if(actions_, [id](const auto& a) { return a.first == id; });
}

void SpriteButton::InvokeOnClick() {
    // Copied first: an action that loads a scene or disables its owner changes the lists.
    const std::vector<SpriteButtonAction> sceneActions = onClickButton;
    std::vector<std::function<void()>> code;
    code.reserve(actions_.size());
    for (const auto& a : actions_) code.push_back(a.second);

    for (const SpriteButtonAction& a : sceneActions) {
        eng::GameObject* target = a.target.get();
        bool called = false;
        // The component pointers are gathered before any call, so a method that adds a component
        // does not disturb the loop that is looking for it.
        std::vector<eng::Component*> components;
        if (target)
            for (auto& c : target->components()) components.push_back(c.get());
        for (eng::Component* c : components) {
            eng::guarded(*c, a.method.c_str(), [&] { called = c->callMethod(a.method); });
            if (called) break;
        }
        if (!called)
            eng::logWarning(describeSelf() + ": click action \"" + a.method + "\" on " +
                            (target ? "'" + target->name() + "'" : std::string("no object")) +
                            " found no component with that method");
    }
    for (auto& fn : code) eng::guarded(*this, "onClickButton", fn);
}

void SpriteButton::OnPointerDown(InputHandle& handle) {
    downHandle = handle;
}

void SpriteButton::OnPointerUp(InputHandle& handle) {
    if (downHandle.get()) {
        const float height = float(eng::engine().screen.height);
        const float speed = handle.velocity().length();
        // Example with the limit at 1 and a screen 1080 pixels high: a speed of 540 gives 0.5 and
        // clicks, 1080 gives exactly 1 and does not. The height test comes first to keep the
        // division away from zero.
        if (height > 0 && speed / height < maxSpeedForClick) InvokeOnClick();
    }
    // Disarmed whether or not the release clicked, so the next click needs a new press.
    downHandle.reset();
}

void SpriteButton::OnPointerOver(InputHandle&) {
    isOver = true;
}

void SpriteButton::OnPointerOut(InputHandle&) {
    isOver = false;
}

void SpriteButton::update() {
    // Handles update first: a release over the button has been seen by now, and one
    // elsewhere disarms it in the same frame.
    if (!downHandle.isNone() && !downHandle.get()->IsPointerPressed) downHandle.reset();
}

void SpriteButtonHook::attach(eng::Component& owner, eng::GameObject& obj,
                              std::function<void()> action) {
    // Dropping the earlier registration first keeps a hook at one action at most, however often it
    // is attached.
    detach();
    button_ = obj.getComponent<SpriteButton>();
    if (!button_) {
        if (!warned_)
            eng::logWarning(owner.describeSelf() + ": needs a SpriteButton on its object");
        warned_ = true;
        return;
    }
    id_ = button_->AddOnClick(std::move(action));
}

void SpriteButtonHook::detach() {
    if (SpriteButton* b = button_.get()) b->RemoveOnClick(id_);
    button_ = nullptr;
    id_ = 0;
}

}  // namespace kc
