// Mixer groups and snapshots with timed transitions.
#include "engine/core/error.h"
#include "tests/engine/audio/audio_test_util.h"

namespace eng::test {
namespace {

using Groups = MixerFixture;

TEST_F(Groups, VolumesMultiplyDownTheChain) {
    GroupId ui = mixer.addGroup("ui", kEffectsGroup);
    SourceId fx = source(constantClip(48000, 1));
    SourceId voice = source(constantClip(48000, 1));
    SourceId button = source(constantClip(48000, 1));
    mixer.setGroup(fx, kEffectsGroup);
    mixer.setGroup(voice, kVoicesGroup);
    mixer.setGroup(button, ui);
    // Set before anything plays, the volumes hold from the first frame, with no glide to wait for.
    // The three halves give 0.5 * 0.5 = 0.25 for fx, 0.5 for voice and 0.125 for button.
    mixer.setGroupVolume(kMasterGroup, 0.5f);
    mixer.setGroupVolume(kEffectsGroup, 0.5f);
    mixer.setGroupVolume(ui, 0.5f);
    // One at a time, so each level reads alone.
    for (auto [s, expected] : {std::pair{fx, 0.25f}, {voice, 0.5f}, {button, 0.125f}}) {
        mixer.play(s);
        // A 16-bit clip holds 1.0 as 32767/32768; kPcmStep allows for that.
        EXPECT_NEAR(run(1).left(0), expected, 1e-6f + kPcmStep);
        mixer.stop(s);
        // Lets the stopped source fade out, so that its tail does not add to the next level.
        run(512);
    }
    EXPECT_EQ(mixer.findGroup("ui"), ui);
    EXPECT_EQ(mixer.findGroup("voices"), kVoicesGroup);
    EXPECT_EQ(mixer.findGroup("nope").index, -1);
}

// A game's volume settings move existing groups under ones made later (music out from under
// master): the gains follow the new chains, and a chain that would loop is refused.
TEST_F(Groups, MovedGroupsFollowTheirNewParents) {
    GroupId musicLevel = mixer.addGroup("music level");
    // Parent -1 makes the group the top of its own chain. Music then plays at 0.25; through master
    // as well it would be 0.125.
    mixer.setGroupParent(musicLevel, GroupId{-1});
    mixer.setGroupParent(kMusicGroup, musicLevel);
    SourceId fx = source(constantClip(48000, 1));
    SourceId music = source(constantClip(48000, 1));
    mixer.setGroup(fx, kEffectsGroup);
    mixer.setGroup(music, kMusicGroup);
    mixer.setGroupVolume(kMasterGroup, 0.5f);
    mixer.setGroupVolume(musicLevel, 0.25f);
    for (auto [s, expected] : {std::pair{fx, 0.5f}, {music, 0.25f}}) {
        mixer.play(s);
        EXPECT_NEAR(run(1).left(0), expected, 1e-6f + kPcmStep);
        mixer.stop(s);
        run(512);
    }
    EXPECT_EQ(mixer.groupParent(kMusicGroup), musicLevel);
    EXPECT_EQ(mixer.groupParent(musicLevel).index, -1);
    EXPECT_THROW(mixer.setGroupParent(musicLevel, kMusicGroup), Error);  // a loop
    EXPECT_THROW(mixer.setGroupParent(kMusicGroup, kMusicGroup), Error);
    EXPECT_THROW(mixer.setGroupParent(kMasterGroup, kEffectsGroup), Error);
    EXPECT_THROW(mixer.setGroupParent(kEffectsGroup, GroupId{40}), Error);
    EXPECT_EQ(mixer.groupParent(kMusicGroup), musicLevel);  // unchanged by the refusals
}

TEST_F(Groups, SnapshotTransitionTakesItsTime) {
    SnapshotId quiet = mixer.addSnapshot("paused", {{kMusicGroup, 0.2f}, {kEffectsGroup, 0.0f}});
    SnapshotId normal = mixer.addSnapshot("playing", {{kMusicGroup, 1.0f}, {kEffectsGroup, 1.0f}});
    SourceId music = source(constantClip(4 * kMixRate, 1));
    mixer.setGroup(music, kMusicGroup);
    mixer.setLoop(music, true);
    mixer.play(music);
    run(480);
    mixer.transitionTo(quiet, 1.0);
    EXPECT_EQ(mixer.groupVolume(kMusicGroup), 0.2f);  // reports the target
    // Music: 1 -> 0.2 over 1 s. One check every quarter second.
    for (int q = 1; q <= 6; ++q) {
        Mix m = runSeconds(0.25);
        float t = std::min(1.0f, 0.25f * q);
        EXPECT_NEAR(m.left(m.frames() - 1), 1 - 0.8f * t, 0.005f) << "at " << 0.25 * q << " s";
    }
    // The way back starts from the 0.2 just reached, so halfway is 0.2 + 0.8 / 2 = 0.6.
    mixer.transitionTo(normal, 0.5);
    runSeconds(0.25);
    EXPECT_NEAR(run(1).left(0), 0.6f, 0.005f);
    runSeconds(0.25);
    EXPECT_NEAR(run(1).left(0), 1.0f, 1e-6f + kPcmStep);
}

TEST_F(Groups, TransitionsRunOnWhileNothingPlays) {
    // Silence is written without mixing; the fade's clock must not stop with it.
    SnapshotId quiet = mixer.addSnapshot("quiet", {{kMusicGroup, 0.2f}});
    SourceId music = source(constantClip(4 * kMixRate, 1));
    mixer.setGroup(music, kMusicGroup);
    mixer.transitionTo(quiet, 1.0);
    // A clock that stopped in silence would leave the music at 1 after this instead of 0.6.
    EXPECT_TRUE(runSeconds(0.5).silent());
    mixer.play(music);
    EXPECT_NEAR(run(1).left(0), 0.6f, 0.005f);  // halfway down
    mixer.stop(music);
    // Added to the first half second this passes the 1 s mark, again with nothing playing but the
    // stopped source's tail.
    runSeconds(0.6);
    mixer.play(music);
    EXPECT_NEAR(run(1).left(0), 0.2f, 1e-6f + kPcmStep);
}

TEST_F(Groups, RepeatingTheRequestEveryFrameStillArrivesInTime) {
    // A pause manager asks for its snapshot every frame; restarting each time would never
    // get there.
    SnapshotId quiet = mixer.addSnapshot("paused", {{kMusicGroup, 0.0f}});
    SourceId music = source(constantClip(4 * kMixRate, 1));
    mixer.setGroup(music, kMusicGroup);
    mixer.play(music);
    Mix m;
    // 66 frames of 800 samples are 1.1 s, a little more than the fade needs. Restarting it each
    // time would take only 1/60 off the remaining level per frame and leave about 0.33.
    for (int frame = 0; frame < 66; ++frame) {
        mixer.transitionTo(quiet, 1.0);
        m = run(800);  // 60 frames per second
    }
    EXPECT_EQ(m.left(m.frames() - 1), 0.0f);
    EXPECT_EQ(mixer.currentSnapshot(), quiet);
}

TEST_F(Groups, SettingAGroupVolumeEndsItsTransition) {
    SnapshotId quiet = mixer.addSnapshot("quiet", {{kEffectsGroup, 0.0f}});
    SourceId s = source(constantClip(4 * kMixRate, 1));
    mixer.setGroup(s, kEffectsGroup);
    mixer.play(s);
    mixer.transitionTo(quiet, 2.0);
    runSeconds(0.5);
    mixer.setGroupVolume(kEffectsGroup, 0.3f);
    // The snapshot stops being current at once, before anything more is rendered.
    EXPECT_FALSE(mixer.currentSnapshot());
    run(512);
    EXPECT_NEAR(run(1).left(0), 0.3f, 1e-6f + kPcmStep);
    // By the end of this second the 2 s fade would have run for about 1.5 s and stand near 0.25,
    // so a level still at 0.3 shows that it ended.
    runSeconds(1);
    EXPECT_NEAR(run(1).left(0), 0.3f, 1e-6f + kPcmStep);
}

TEST_F(Groups, MisuseNamesTheOperation) {
    SourceId s = mixer.createSource();
    // Turns a call that does not throw into the text "no error", so it fails as a readable
    // mismatch.
    auto message = [](auto&& f) {
        try {
            f();
        } catch (const Error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { mixer.setGroup(s, GroupId{17}); }),
              "AudioMixer::setGroup: no mixer group 17");
    EXPECT_EQ(message([&] { mixer.addGroup("music"); }),
              "AudioMixer::addGroup: group \"music\" exists");
    EXPECT_EQ(message([&] { mixer.transitionTo(SnapshotId{3}, 1); }),
              "AudioMixer::transitionTo: no snapshot 3");
    // In setGroupParent -1 means no parent, but a snapshot entry must name a real group.
    EXPECT_EQ(message([&] {
                  mixer.addSnapshot("x", {{GroupId{-1}, 1.0f}});
              }),
              "AudioMixer::addSnapshot: no mixer group -1");
    // Fills the slots up to index 31. This counts on "music" having the highest index of the
    // built-in groups and on the refused addGroup above taking no slot; otherwise a call in this
    // loop would throw.
    for (int i = int(mixer.findGroup("music").index) + 1; i < kMaxGroups; ++i)
        mixer.addGroup("g" + std::to_string(i));
    EXPECT_EQ(message([&] { mixer.addGroup("one too many"); }),
              "AudioMixer::addGroup: more than 32 groups");
}

}  // namespace
}  // namespace eng::test
