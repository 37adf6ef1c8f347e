// One-job pieces of the interface screens: the version label, the start prompt that speaks
// of touch or clicks, hiding a picture or a text while another object shows, a button that
// stops once time is up, and a sign that shows the current step's picture.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/render/ui_events.h"
#include "engine/render/ui_graphics.h"

namespace kc {

/// On a text: "<version> / <first 10 characters of the build's commit>", or "... / 0".
class VersionText : public eng::Component {
    KC_COMPONENT(VersionText)
public:
    static std::string TextFor(const std::string& version, const std::string* commit);
    void start() override;
};

/// "Touch to start" on phones and tablets, "Click to start" elsewhere, from the platform the
/// game really runs on.
class ReplaceTextBasedOnPlatform : public eng::Component {
    KC_COMPONENT(ReplaceTextBasedOnPlatform)
public:
    eng::Ref<eng::ui::Text> myText;
    static void describe(eng::Fields<ReplaceTextBasedOnPlatform>& f) { KC_FIELDS(f, myText); }
    /// Phones and tablets, and the browser on a touch screen (outside the native platforms).
    static std::string TextFor(int platform, bool touchScreen = false);
    void start() override;
};

/// Its own image is drawn exactly while `obj` is inactive.
class HideImageIfObjectIsActive : public eng::Component {
    KC_COMPONENT(HideImageIfObjectIsActive)
public:
    eng::Ref<eng::GameObject> obj;
    static void describe(eng::Fields<HideImageIfObjectIsActive>& f) { KC_FIELDS(f, obj); }
    void update() override;
};

/// Its own text is drawn exactly while `obj` is inactive.
class HideTextObjectIsActive : public eng::Component {
    KC_COMPONENT(HideTextObjectIsActive)
public:
    eng::Ref<eng::GameObject> obj;
    static void describe(eng::Fields<HideTextObjectIsActive>& f) { KC_FIELDS(f, obj); }
    void update() override;
};

/// Its button accepts clicks only while the kitchen clock has not run past its end.
class DisableButtonInteractionIfLost : public eng::Component {
    KC_COMPONENT(DisableButtonInteractionIfLost)
public:
    void update() override;
};

/// Shows the current recipe step's picture, when there is a current step.
class ChangeSpriteDependingOfScene : public eng::Component {
    KC_COMPONENT(ChangeSpriteDependingOfScene)
public:
    void start() override;
};

}  // namespace kc
