// The version label, the start prompt, the lost-time button and the step's sign.
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "game/ui/small_interface.h"
#include "tests/game/flow/step_world.h"

TEST(SmallInterface, TheVersionLabelKeepsTenCharactersOfTheCommit) {
    const std::string forty(40, 'a'), seven = "abc1234";
    // A null commit gives "0". A commit shorter than ten characters is shown whole, so the cut
    // must not assume a longer string.
    EXPECT_EQ(kc::VersionText::TextFor("1.2", nullptr), "1.2 / 0");
    EXPECT_EQ(kc::VersionText::TextFor("1.2", &forty), "1.2 / aaaaaaaaaa");
    EXPECT_EQ(kc::VersionText::TextFor("1.2", &seven), "1.2 / abc1234");
}

TEST(SmallInterface, TheStartPromptSpeaksOfTouchOnlyOnPhonesAndTablets) {
    namespace p = eng::platform_id;
    for (int platform : {p::Android, p::IPhone})
        EXPECT_EQ(kc::ReplaceTextBasedOnPlatform::TextFor(platform), "Touch to start");
    for (int platform : {p::EditorLinux, p::DesktopLinux, p::DesktopWindows, p::Web})
        EXPECT_EQ(kc::ReplaceTextBasedOnPlatform::TextFor(platform), "Click to start");
    // The browser on a phone: a finger, whatever the desktop build would say.
    EXPECT_EQ(kc::ReplaceTextBasedOnPlatform::TextFor(p::Web, true), "Touch to start");
    // The second argument changes the answer on the web only: a desktop build given true still
    // says "Click".
    EXPECT_EQ(kc::ReplaceTextBasedOnPlatform::TextFor(p::DesktopLinux, true), "Click to start");
}

TEST(SmallInterface, TheButtonWorksUpToTheClocksEndAndStopsPastIt) {
    // The world is made with a clock of length 1, so the two times set below lie on the limit and
    // just past it.
    test::StepWorld w(1);
    auto* o = w.e.createObject("Restart");
    auto* button = o->addComponent<eng::ui::Button>();
    o->addComponent<kc::DisableButtonInteractionIfLost>();
    w.gs().currentTimePassed = 1;  // exactly the clock's length
    w.frames(1);
    EXPECT_TRUE(button->interactable);
    // The comparison is strict: 1 of 1 leaves the button usable, 1.01 of 1 disables it.
    w.gs().currentTimePassed = 1.01f;
    w.frames(1);
    EXPECT_FALSE(button->interactable);
}

TEST(SmallInterface, TheSignShowsTheLastStepsPictureAndIsLeftAloneWithoutOne) {
    for (bool afterAStep : {false, true}) {
        // A new world for each pass, so the step set in the second cannot come from, or leak into,
        // the other.
        test::StepWorld w;
        if (afterAStep) w.gs().currentStep = w.gs().recipe->steps[1];
        auto* o = w.e.createObject("Sign");
        auto* renderer = o->addComponent<eng::SpriteRenderer>();
        // Set before the sign's component is added and the frame runs, so a sprite still named
        // "blank" proves that nothing replaced it.
        renderer->sprite = eng::SpriteName{"blank"};
        o->addComponent<kc::ChangeSpriteDependingOfScene>();
        w.frames(1);
        EXPECT_EQ(renderer->sprite.name, afterAStep ? "book_carotte_rape" : "blank");
    }
}
