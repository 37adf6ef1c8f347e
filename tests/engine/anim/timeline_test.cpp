// The timeline player: time and duration, tracks bound to animators, jumping to the end and
// what happens there.
#include "tests/engine/anim/anim_fixture.h"

using namespace eng;
using test::AnimTest;
using test::Probe;

TEST_F(AnimTest, TimelinePlaysItsTracksOnTheBoundAnimatorsObject) {
    Scene* scene = engine.scenes.loadSceneNow("hands.json");
    ASSERT_NE(scene, nullptr);
    GameObject* hands = scene->find("Hands");
    auto* director = scene->find("Step")->getComponent<PlayableDirector>();
    ASSERT_EQ(director->genericBinding(0), hands->getComponent<Animator>());
    EXPECT_DOUBLE_EQ(director->duration(), 2.5);  // the end of its last clip
    EXPECT_EQ(director->state(), PlayState::Stopped);
    auto x = [&] { return hands->transform().localPosition().x; };
    engine.frame(0.25f);
    EXPECT_EQ(x(), -1);  // the animator's own state while the timeline is stopped

    director->play();
    engine.frame(0.25f);  // shown at its start this frame; time runs from the next
    EXPECT_EQ(director->time(), 0);
    EXPECT_EQ(x(), 0);  // written over the animator's value
    for (int i = 0; i < 4; ++i) engine.frame(0.25f);
    EXPECT_NEAR(director->time(), 1.0, 1e-6);
    EXPECT_NEAR(x(), 5, 1e-5);
    EXPECT_EQ(hands->getComponent<Probe>()->released, 1);  // its clip's event at 0.5
    engine.frame(0.25f);                                   // between clips the last pose holds
    EXPECT_NEAR(x(), 5, 1e-5);
    EXPECT_EQ(hands->transform().localScale().x, 1);

    // Jumping to the end shows the end and, held there, stays playing at the end.
    director->setTime(director->duration());
    engine.frame(0.25f);
    EXPECT_EQ(director->time(), director->duration());
    EXPECT_NEAR(hands->transform().localScale().x, 2, 1e-5);
    engine.frame(0.25f);
    EXPECT_EQ(director->time(), director->duration());
    EXPECT_EQ(director->state(), PlayState::Playing);
    EXPECT_EQ(hands->getComponent<Probe>()->released, 1);  // jumps fire no events
}

TEST_F(AnimTest, TimelineWrapModesAndBindingsSetInCode) {
    struct Case {
        DirectorWrapMode wrap;
        double advance;
        double time;
        PlayState state;
    };
    const Case cases[] = {
        {DirectorWrapMode::Hold, 3.0, 2.5, PlayState::Playing},
        {DirectorWrapMode::None, 3.0, 2.5, PlayState::Stopped},
        {DirectorWrapMode::Loop, 3.0, 0.5, PlayState::Playing},
    };
    auto timeline = engine.assets.load<TimelineAsset>("timelines/good_job.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.wrap));
        GameObject* o = engine.createObject("Puppet");
        o->addComponent<Probe>();
        auto* a = o->addComponent<Animator>();
        auto* d = engine.createObject("Director")->addComponent<PlayableDirector>();
        d->playableAsset = timeline;
        d->wrapMode = c.wrap;
        d->setGenericBinding(0, a);  // the first output track
        d->play();
        d->advance(0);
        d->advance(c.advance);
        EXPECT_NEAR(d->time(), c.time, 1e-9);
        EXPECT_EQ(d->state(), c.state);
        EXPECT_NEAR(o->transform().localPosition().x, c.wrap == DirectorWrapMode::Loop ? 2.5f : 5,
                    1e-5);
        if (c.state == PlayState::Stopped) {  // played again, it starts over
            d->play();
            d->advance(0);
            EXPECT_EQ(d->time(), 0);
        }
    }
    // Stop goes back to the start; pause keeps the time.
    auto* d = engine.createObject("Director")->addComponent<PlayableDirector>();
    d->playableAsset = timeline;
    d->play();
    d->advance(0);
    d->advance(1);
    d->pause();
    d->advance(1);
    EXPECT_EQ(d->time(), 1);
    d->resume();
    d->advance(0.5);
    EXPECT_EQ(d->time(), 1.5);
    d->stop();
    EXPECT_EQ(d->time(), 0);
    EXPECT_EQ(d->state(), PlayState::Stopped);
}
