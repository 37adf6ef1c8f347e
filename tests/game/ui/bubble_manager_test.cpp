// Bubble objects through the frame: where they appear, one voice line per message, replacing
// and reusing the message bubble, clicks on button bubbles (at most once while leaving).
#include <gtest/gtest.h>

#include "engine/render/ui_events.h"
#include "tests/game/ui/bubble_fixture.h"

using kc::BubbleClearMode;
using kc::BubbleMessage;
using kc::BubbleMessageData;
using test::BubbleWorld;

namespace {

// The callers use the result unchecked, so the message template must have a source among its
// children.
eng::AudioSource* sourceOf(eng::GameObject* bubble) {
    return bubble->getComponentInChildren<eng::AudioSource>(true);
}

// Counts whole lines only, so the caller spells out the event, the kind if there is one, and the
// text.
int count(const std::vector<std::string>& story, const std::string& line) {
    return int(std::count(story.begin(), story.end(), line));
}

}  // namespace

TEST(BubbleManager, MessagesHangBelowTheirContainerAndButtonsStackUpward) {
    BubbleWorld w;
    w.frame();
    w.base().SetMessage(BubbleMessage("Hello"));
    w.base().AddButton({"One", [] {}});
    w.base().AddButton({"Two", [] {}});
    w.run(1);  // several layouts later the places still hold
    eng::GameObject* msg = w.messageBubbles().at(0);
    // The origin lies 300 units below the container while the top edge touches it, as the screen
    // check below shows.
    EXPECT_EQ(msg->transform().localPosition(), (eng::Vec3{0, -300, 0}));
    auto buttons = w.buttonBubbles();
    EXPECT_EQ(buttons.at(0)->transform().localPosition(), (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(buttons.at(1)->transform().localPosition(), (eng::Vec3{0, 224, 0}));
    // On screen (canvas scale 0.5): the message's top edge is at its container, 70 units
    // below the top of the 720-pixel screen.
    auto r = w.engine.screenRectOf(*msg);
    ASSERT_TRUE(r);
    // Screen y grows upward, so y + h is the top edge: 70 units at scale 0.5 are 35 pixels, which
    // puts it at 685. The width of 380 pixels is 760 units.
    EXPECT_NEAR(r->y + r->h, 720 - 35, 0.01);
    EXPECT_NEAR(r->w, 380, 0.01);
}

TEST(BubbleManager, TheSameMessageTwiceShowsOneBubbleAndPlaysItsLineOnce) {
    BubbleWorld w;
    w.frame();
    w.base().SetMessage(BubbleMessage::voiceLine("wind_the_clock"));
    w.run(0.5);
    ASSERT_EQ(w.messageBubbles().size(), 1u);
    eng::GameObject* bubble = w.messageBubbles()[0];
    eng::AudioSource* voice = sourceOf(bubble);
    ASSERT_TRUE(voice->clip);
    EXPECT_EQ(voice->clip->path, "voice/en/wind_the_clock.ogg");
    EXPECT_TRUE(voice->isPlaying());
    const double before = voice->time();
    EXPECT_GT(before, 0.3);

    w.base().SetMessage(BubbleMessage::voiceLine("wind_the_clock"));  // equal: same text, same clip
    w.run(0.25);
    ASSERT_EQ(w.messageBubbles().size(), 1u);
    EXPECT_EQ(w.messageBubbles()[0], bubble);
    // A restarted line could have played 0.25 seconds at most, less than the 0.3 already passed in
    // `before`, so a greater time proves that it went on.
    EXPECT_GT(voice->time(), before);  // not started again
    EXPECT_EQ(count(w.story(), "bubble.message Wind the clock!"), 1);
}

// Each case starts from a playing voice line in a fresh world and differs in what follows: a
// second bubble, the same bubble with new words, or an empty message that only clears.
TEST(BubbleManager, ANewMessageReplacesTheBubbleOrIsSpokenInItWhenReused) {
    struct Case {
        const char* name;
        bool reuse;
        bool withText;
    } cases[] = {{"replace", false, true}, {"reuse", true, true}, {"no text", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BubbleWorld w;
        w.frame();
        w.base().SetMessage(BubbleMessage::voiceLine("wind_the_clock"));
        w.run(0.5);
        // A Ref turns false once its object is destroyed, so it can still be asked after the
        // bubble has gone; a raw pointer could not.
        eng::Ref<eng::GameObject> first = w.messageBubbles().at(0);
        BubbleMessage next = c.withText ? BubbleMessage::voiceLine("well_done") : BubbleMessage();
        w.base().SetMessage(BubbleMessageData(next, c.reuse, false));
        w.frame();
        auto shown = w.messageBubbles();
        if (!c.withText) {
            EXPECT_TRUE(BubbleWorld::leaving(first.get()));
            // Rounds to 19 frames of 1/64 second, about 0.297 seconds, by which time the leaving
            // animation must be over.
            w.run(0.3);
            EXPECT_TRUE(w.messageBubbles().empty());
            continue;
        }
        eng::GameObject* now = w.manager().message.get();
        ASSERT_TRUE(now);
        EXPECT_EQ(BubbleWorld::textOf(now), "Well done!");
        eng::AudioSource* voice = sourceOf(now);
        EXPECT_EQ(voice->clip, next.audioClip);
        EXPECT_TRUE(voice->isPlaying());
        // Only one frame has passed since the change, whereas the old line had been running for
        // about half a second.
        EXPECT_LT(voice->time(), 0.1);  // the new line, from its start
        if (c.reuse) {
            EXPECT_EQ(now, first.get());
            EXPECT_EQ(shown.size(), 1u);
            EXPECT_FLOAT_EQ(BubbleWorld::scaleOf(now), 1);  // no pop-out, no pop-in
        } else {
            EXPECT_NE(now, first.get());
            // The old bubble is still playing its exit, so both stand in the container for a
            // while.
            EXPECT_EQ(shown.size(), 2u);
            EXPECT_TRUE(BubbleWorld::leaving(first.get()));
            w.run(0.3);
            EXPECT_FALSE(first);
            EXPECT_FLOAT_EQ(BubbleWorld::scaleOf(now), 1);
        }
    }
}

TEST(BubbleManager, AButtonRunsItsActionOnceAndNotBeforeItHasAppeared) {
    BubbleWorld w;
    w.frame();
    int yes = 0, no = 0;
    // Clearing the buttons from inside the action makes the clicked bubble leave during its own
    // click, which sets up the second tap below.
    w.base().AddButton({"Yes", [&] {
                            ++yes;
                            w.base().ClearButtons();
                        }});
    w.base().AddButton({"No", [&] { ++no; }});
    w.frame();
    eng::Ref<eng::GameObject> yesBubble = w.buttonBubbles().at(0);
    eng::Ref<eng::GameObject> noBubble = w.buttonBubbles().at(1);
    const eng::Vec2 noAt = w.centreOf(noBubble.get());
    w.run(0.1);
    // Seven frames, about 0.11 seconds, have passed since the buttons were added, and the second
    // button waits 0.3 seconds before it pops in.
    w.click(noAt);  // not popped in yet: nothing to touch
    EXPECT_EQ(no, 0);

    w.run(0.5);
    const eng::Vec2 yesAt = w.centreOf(yesBubble.get());
    w.click(yesAt);
    EXPECT_EQ(yes, 1);
    ASSERT_TRUE(yesBubble);
    EXPECT_TRUE(BubbleWorld::leaving(yesBubble.get()));
    EXPECT_GT(BubbleWorld::scaleOf(yesBubble.get()), 0.5f);  // still there to be touched
    w.click(yesAt);
    // Calling the button directly goes past the pointer's hit test, so the leaving bubble itself
    // has to refuse the action.
    yesBubble->getComponent<eng::ui::Button>()->click();
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    w.run(0.3);
    EXPECT_FALSE(yesBubble);
    EXPECT_FALSE(noBubble);
    // The trace must agree with the counter: the refused clicks leave no event either.
    EXPECT_EQ(count(w.story(), "bubble.clicked Yes"), 1);
}
