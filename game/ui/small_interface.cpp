/*
 * Small components that each adjust one text, image, button or sprite. The labels, the start
 * prompt and the step's picture are set once in start(), while the visibility and button rules are
 * checked again in update(). Most look for their target on their own object; the prompt uses its
 * `myText` field.
 */
#include "game/ui/small_interface.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/game_state.h"
#include "game/ui/localized_text.h"

namespace kc {

namespace {

void warnMissing(const eng::Component& c, const char* what) {
    eng::logWarning(c.describeSelf() + ": no " + what + " on its object");
}

}  // namespace

// Version "1.2" with commit "abcdef0123456789" gives "1.2 / abcdef0123"; a shorter commit is shown
// whole, and a null one gives "1.2 / 0".
std::string VersionText::TextFor(const std::string& version, const std::string* commit) {
    return version + " / " + (commit ? commit->substr(0, 10) : std::string("0"));
}

void VersionText::start() {
    auto* text = gameObject().getComponent<eng::ui::Text>();
    if (!text) return warnMissing(*this, "text");
    const eng::Application& app = eng::engine().app;
    std::optional<std::string> commit = app.textResource("commit");
    if (commit) {
        // A resource file may end with a newline.
        while (!commit->empty() && (commit->back() == '\n' || commit->back() == '\r'))
            commit->pop_back();
    }
    text->text = TextFor(app.version, commit ? &*commit : nullptr);
}

// `touchScreen` counts only on the web: a native desktop build with a touch screen still speaks of
// clicks.
std::string ReplaceTextBasedOnPlatform::TextFor(int platform, bool touchScreen) {
    const bool touch = platform == eng::platform_id::Android ||
                       platform == eng::platform_id::IPhone ||
                       (platform == eng::platform_id::Web && touchScreen);
    // The table's words in the current language; these where no table can be read.
    return localizedText(touch ? "touch_to_start" : "click_to_start")
        .value_or(touch ? "Touch to start" : "Click to start");
}

void ReplaceTextBasedOnPlatform::start() {
    const eng::Application& app = eng::engine().app;
    if (eng::ui::Text* t = myText.get()) t->text = TextFor(app.platform, app.touchScreen);
}

void HideImageIfObjectIsActive::update() {
    auto* image = gameObject().getComponent<eng::ui::Image>();
    if (!image) return;
    // An unset `obj` counts as inactive, so the image shows.
    const bool show = !(obj && obj->activeSelf());
    if (image->enabled() != show) image->setEnabled(show);
}

void HideTextObjectIsActive::update() {
    auto* text = gameObject().getComponent<eng::ui::Text>();
    if (!text) return;
    const bool show = !(obj && obj->activeSelf());
    // Set only on a change, and the component polls rather than being told when `obj` switches.
    if (text->enabled() != show) text->setEnabled(show);
}

void DisableButtonInteractionIfLost::update() {
    auto* button = gameObject().getComponent<eng::ui::Button>();
    const GameState* gs = GameState::instance.get();
    if (!button || !gs) return;
    // Written both ways each frame, so the button works again if the clock is reset. A value of
    // exactly 0 still accepts clicks.
    button->interactable = gs->timeSinceEnd() <= 0;
}

// Read once: if the current step changes later, the sprite keeps the earlier picture. With no
// current step the renderer keeps the sprite it had.
void ChangeSpriteDependingOfScene::start() {
    auto* renderer = gameObject().getComponent<eng::SpriteRenderer>();
    const GameState* gs = GameState::instance.get();
    if (!renderer || !gs || !gs->currentStep) return;
    renderer->sprite = eng::SpriteName{gs->currentStep->bookSprite};
}

}  // namespace kc
