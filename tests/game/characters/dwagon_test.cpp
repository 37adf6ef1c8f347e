// The dragons breathe fire while held and take their big flame on success; the fire button
// and the pickable characters of the same scene.
#include "game/characters/dwagon_script.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/characters/fire_button_random.h"
#include "game/characters/fire_human_animator_script.h"
#include "tests/game/characters/character_world.h"
#include "tests/support/log_capture.h"

namespace {

using eng::TouchPhase;

// Each test gets a fresh world with the dragon scene open and one frame already run. The helpers
// look objects up by name at each call, so they hold no pointers between frames.
struct Dragons : ::testing::Test {
    test::CharacterWorld world{"dwagons.json"};
    kc::DwagonScript& dragon(const char* name = "Left") {
        return *world.engine.find(name)->getComponent<kc::DwagonScript>();
    }
    // Reads the body's flag and also checks that the flame's flag is the same, so each use of this
    // helper covers both animators.
    bool faya(const char* name = "Left") {
        const bool body = dragon(name).dragNim->getBool("faya");
        EXPECT_EQ(body, dragon(name).fayaNim->getBool("faya")) << "both animators agree";
        return body;
    }
    // A running total for the whole test, taken from the trace. Plays that were refused are not in
    // it.
    size_t fireSounds() { return world.countEvents("sound.play", "dragon_fire"); }
    // The offset dx is in world units: 0.3 is 24 pixels at the default 80 pixels per unit.
    eng::Vec2 on(const char* name, float dx = 0) {
        const eng::Vec3 p = world.engine.find(name)->transform().position();
        return world.px(p.x + dx, p.y);
    }
};

TEST_F(Dragons, TheTemplateNamesTheDragonsOwnAnimatorAndTheFlames) {
    for (const char* name : {"Left", "Right"}) {
        EXPECT_EQ(dragon(name).dragNim.get(),
                  world.engine.find(name)->getComponent<eng::Animator>());
        EXPECT_EQ(dragon(name).fayaNim.get(),
                  world.engine.find(name)->find("Flame")->getComponent<eng::Animator>());
    }
    EXPECT_EQ(world.engine.findAllWithTag(kc::DwagonScript::kTag).size(), 2u);
}

// An animator the scene leaves unnamed is said once, by component and field, on the first
// frame; the dragon still plays through the other one and its sound, and nothing breaks.
TEST(DragonsUnnamed, EachMissingAnimatorIsWarnedOnceAndTheRestStillWorks) {
    // The capture has to exist before the world, because the world's constructor already runs the
    // first frame, when the warnings are given.
    test::LogCapture log;
    test::CharacterWorld world{"unnamed_dwagons.json"};
    world.frames(3);
    // Matching the start of the text is enough for the row with 0: any warning about that field on
    // 'Half' would be counted. The frames run above would show a warning that repeats.
    struct Case {
        const char* warning;
        size_t times;
    } cases[] = {
        {"DwagonScript on 'Half': field \"fayaNim\" must name the flame's animator", 1},
        {"DwagonScript on 'Half': field \"dragNim\"", 0},
        {"DwagonScript on 'Bare': field \"dragNim\" must name the dragon's animator", 1},
        {"DwagonScript on 'Bare': field \"fayaNim\" must name the flame's animator", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(log.count(c.warning), c.times) << c.warning;

    auto& half = *world.engine.find("Half")->getComponent<kc::DwagonScript>();
    // The flame object does exist under 'Half'; just the field that should name it is empty. That
    // lets the test see that the dragon does not go looking for it by itself.
    auto& flame = *world.engine.find("Half/Flame")->getComponent<eng::Animator>();
    ASSERT_NE(half.dragNim.get(), nullptr);
    EXPECT_EQ(half.fayaNim.get(), nullptr);
    for (const char* name : {"Half", "Bare"}) {
        const eng::Vec3 p = world.engine.find(name)->transform().position();
        world.touch(0, eng::TouchPhase::Began, world.px(p.x, p.y));
        world.touch(0, eng::TouchPhase::Ended, world.px(p.x, p.y));
        // An ended touch is still listed in its own frame, so one more frame clears it before
        // finger 0 is used on the next dragon.
        world.frame();
    }
    EXPECT_EQ(world.countEvents("sound.play", "dragon_fire"), 1u);
    EXPECT_EQ(world.countEvents("sound.refused"), 1u) << "the bare one, pressed, has no sound";
    EXPECT_FALSE(flame.getBool("faya")) << "an unnamed flame is left alone";
    // The big flame is asked of both dragons: 'Half' must still set the animator it has, and
    // 'Bare', with neither, must get through the call.
    half.FAYA();
    world.engine.find("Bare")->getComponent<kc::DwagonScript>()->FAYA();
    EXPECT_TRUE(half.dragNim->getBool("ulti_faya"));
    EXPECT_FALSE(flame.getBool("faya"));
}

TEST_F(Dragons, FireWhileHeldWithASoundAtEachPress) {
    world.touch(0, TouchPhase::Began, on("Left"));
    EXPECT_TRUE(faya());
    EXPECT_FALSE(faya("Right"));
    EXPECT_EQ(fireSounds(), 1u);
    world.frames(10);
    EXPECT_TRUE(faya());
    world.frame();  // the animators have moved on by now
    EXPECT_EQ(dragon().fayaNim->currentStateName(), "burning");

    // The sound belongs to the press, not to the fire starting, so a second finger on a burning
    // dragon plays it again.
    world.touch(1, TouchPhase::Began, on("Left", 0.3f));  // a second finger while it burns
    EXPECT_EQ(fireSounds(), 2u);
    world.touch(1, TouchPhase::Ended, on("Left", 0.3f));  // an ended touch counts a frame on
    world.frame();
    // Finger 0 is still down at this point, so the release of another finger over the dragon is
    // enough to put the fire out.
    EXPECT_FALSE(faya()) << "a release over the dragon stops it";
    world.touch(0, TouchPhase::Ended, on("Left"));
    world.frame();
    EXPECT_FALSE(faya());
    world.frames(2);
    EXPECT_EQ(dragon().fayaNim->currentStateName(), "out");
}

// However the holding pointer goes away, the fire stops: lifted off the dragon's outline (no
// up event reaches the dragon), or let go while the dragon was disabled and its pooled handle
// handed to the same finger pressing again elsewhere (same handle, same finger id, pressed).
TEST_F(Dragons, FireStopsWhenTheHoldingPointerLetsGoElsewhere) {
    struct Case {
        const char* what;
        bool handleReused;
    } cases[] = {{"lifted off the outline", false}, {"handle reused by a new press", true}};
    // Both cases run on the same dragon in one world, so each has to end with the fire out, no
    // handle held and finger 0 up.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.touch(0, TouchPhase::Began, on("Left"));
        ASSERT_TRUE(faya());
        // The world's origin is off the dragon's outline. Sliding there keeps the fire going,
        // because the finger is still down.
        world.touch(0, TouchPhase::Moved, world.px(0, 0));
        EXPECT_TRUE(faya()) << "still held";
        if (c.handleReused) {
            const kc::InputHandle* held = dragon().activeHandle.get();
            ASSERT_NE(held, nullptr);
            // Disabled before the finger lifts, so the dragon is not running when the release
            // happens and cannot react to it.
            dragon().setEnabled(false);
            world.touch(0, TouchPhase::Ended, world.px(0, 0));
            world.frame();  // released: the handle goes back to the pool
            world.touch(0, TouchPhase::Began, world.px(0, 0));
            // If the pool gave out another handle, the case would pass without testing reuse, so
            // this stops the test instead.
            ASSERT_EQ(kc::TouchInputManager::instance->GetInputHandleByFingerId(0), held)
                << "the pool hands the same handle out again";
            // The dragon must have let go of the handle by now. If it still held it, the handle
            // would look pressed by the same finger once the dragon is enabled, and the fire would
            // go on.
            EXPECT_EQ(dragon().activeHandle.get(), nullptr);
            dragon().setEnabled(true);
            world.frame();
            EXPECT_FALSE(faya());
            world.touch(0, TouchPhase::Ended, world.px(0, 0));
            world.frame();
        } else {
            // Pressed and lifted in different places: the dragon gets no up event, so it has to
            // notice from the handle it holds that the finger has gone.
            world.touch(0, TouchPhase::Ended, world.px(0, 0));
            EXPECT_TRUE(faya()) << "an ended touch is still listed in its frame";
            world.frame();
            EXPECT_FALSE(faya());
        }
        EXPECT_EQ(dragon().activeHandle.get(), nullptr);
        world.frame();
    }
}

TEST_F(Dragons, TheBigFlameStaysAfterPressAndReleaseWithoutASound) {
    // As the step state does it on success: by name, on every object with the tag.
    for (eng::GameObject* d : world.engine.findAllWithTag(kc::DwagonScript::kTag))
        for (auto& comp : d->components())
            if (comp->callMethod("FAYA")) break;
    // One call sets both flags: ulti_faya for the big flame and faya for the ordinary fire. The
    // press and release further down clear only faya.
    for (const char* name : {"Left", "Right"}) {
        EXPECT_TRUE(dragon(name).dragNim->getBool("ulti_faya")) << name;
        EXPECT_TRUE(faya(name)) << name;
    }
    EXPECT_EQ(fireSounds(), 0u);
    world.frames(2);
    EXPECT_EQ(dragon().dragNim->currentStateName(), "ulti");
    EXPECT_TRUE(
        world.engine.find("Left/Big Flame")->getComponent<eng::SpriteRenderer>()->enabled());

    world.touch(0, TouchPhase::Began, on("Left"));
    world.touch(0, TouchPhase::Ended, on("Left"));
    world.frame();
    EXPECT_FALSE(faya());
    EXPECT_TRUE(dragon().dragNim->getBool("ulti_faya"));
    // 30 frames of 0.02 s are 0.6 s of game time, in which the state must not fall back.
    world.frames(30);
    EXPECT_EQ(dragon().dragNim->currentStateName(), "ulti") << "for the rest of the scene";
}

TEST_F(Dragons, TheFireButtonFailsAboutHalfTheTimeAndStillStarts) {
    auto& button = *world.engine.find("Fire Button")->getComponent<kc::FireButtonRandom>();
    auto& fire = *world.engine.find("Fire")->getComponent<eng::Animator>();
    ASSERT_EQ(button.fireAnim.get(), &fire);
    int failed = 0;
    constexpr int kPresses = 200;
    for (int i = 0; i < kPresses; ++i) {
        // The press does not tell its outcome, so it is read from the trace: a count of failure
        // sounds that went up means a fizzle. The animator's state is then compared with that.
        const size_t before = world.countEvents("sound.play", "fire_failed");
        button.callMethod("pressButtonFire");
        const bool fizzled = world.countEvents("sound.play", "fire_failed") > before;
        failed += fizzled;
        world.frame();
        EXPECT_EQ(fire.currentStateName(), fizzled ? "fizzle" : "burning") << i;
        button.callMethod("unpressButtonFire");
        // Half a second of game time brings the fire back to "out", so every press starts from the
        // same state. The ASSERT ends the loop if one does not.
        world.frames(25);  // a fizzle goes out by itself; a stopped fire goes out
        ASSERT_EQ(fire.currentStateName(), "out") << i;
    }
    // The two sounds together must match the number of presses. A press without a sound, or with a
    // refused one, would leave the sum short.
    EXPECT_EQ(world.countEvents("sound.play", "fire_failed") +
                  world.countEvents("sound.play", "fire_lit"),
              size_t(kPresses));
    // The limits are 70 and 130 of 200. At an even chance the mean is 100 with a standard
    // deviation of about 7, so a fair button lands more than four deviations inside them.
    EXPECT_GT(failed, kPresses * 35 / 100);
    EXPECT_LT(failed, kPresses * 65 / 100);
}

TEST_F(Dragons, PickingMovesTheHandsOneCharacterAtATime) {
    auto& manager =
        *world.engine.find("Pick Manager")->getComponent<kc::FireHumanAnimatorScriptManager>();
    // Returns the animator's flag and also checks that the Hands child is switched on or off to
    // match, so a flag without its effect fails.
    auto shown = [&](const char* name) {
        eng::GameObject* o = world.engine.find(name);
        const bool hands = o->getComponent<eng::Animator>()->getBool("hands");
        EXPECT_EQ(hands, o->find("Hands")->activeSelf()) << name;
        return hands;
    };
    // Press and release take a frame each. The callers run one more frame before they look at the
    // result.
    auto pick = [&](const char* name) {
        world.mouse(on(name), 1);
        world.mouse(on(name), 0);
    };
    pick("Cook");
    world.frame();
    EXPECT_TRUE(shown("Cook"));
    EXPECT_FALSE(shown("Baker"));
    // Picking the current character again must not work as a toggle and take the hands away.
    pick("Cook");
    world.frame();
    EXPECT_TRUE(shown("Cook")) << "the same pick twice changes nothing";
    pick("Baker");
    world.frame();
    EXPECT_FALSE(shown("Cook"));
    EXPECT_TRUE(shown("Baker"));
    // Clearing must both hide the hands of the last pick and forget the object, so that no
    // character stays current.
    manager.callMethod("Clear");
    world.frame();
    EXPECT_FALSE(shown("Baker"));
    EXPECT_EQ(manager.currentObject.get(), nullptr);
}

}  // namespace
