// The game's sound components on the audio library: contacts, speeds, the tap's water, the
// carrot tools (through stand-ins for the tools) and the pause snapshot.
#include <gtest/gtest.h>

#include "audio/audio_system.h"
#include "audio/sound_source.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/core/contact.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/ui_canvas.h"
#include "game/sound/audio_pause_manager.h"
#include "game/sound/continuous_sounds.h"
#include "game/sound/one_shot_sounds.h"
#include "game/sound/sound_partners.h"
#include "game/sound/tool_sounds.h"
#include "input/input_handle.h"
#include "tests/game/flow/step_world.h"

namespace {

// Feeds the sound components made-up contacts, speeds and grab states frame by frame, then checks
// the sound.play events in the trace and the volume and pitch of the live sound instances.
// SoundWorld catches the trace and loads definitions, while ToolStandIn plays the part of the
// tools. Several tests build their object inactive, fill in its components and only then activate
// it, so that the components start with their references set. Expected glides are worked out from
// the frame length below, not from fixed numbers.
constexpr float kFrame = test::StepWorld::kFrame;

/// Stands in for the peeler's drag and the grated carrot.
class ToolStandIn : public eng::Component,
                    public kc::IDragLinearSoundSource,
                    public kc::IGrateCarrotSoundSource {
    KC_COMPONENT(ToolStandIn)
public:
    // One value serves both interfaces: the peeler's drag speed and the carrot's speed along the
    // grater. The grabbed flag is shared in the same way.
    float velocity = 0;
    bool grabbed = false, touching = false;
    static void describe(eng::Fields<ToolStandIn>&) {}
    float dragLinearVelocity() const override { return velocity; }
    bool dragLinearIsGrabbed() const override { return grabbed; }
    bool grateIsTouching() const override { return touching; }
    bool grateIsGrabbed() const override { return grabbed; }
    float grateVelocityAlongSurface() const override { return velocity; }
};

// The step world (game state, a step) with its trace caught, and sound objects made in code.
struct SoundWorld : test::StepWorld {
    std::vector<eng::Json> trace;
    SoundWorld() {
        // Set before the step is opened, so that events sent while it loads are caught too. The
        // sink keeps a pointer to this world, which therefore must not be moved or copied.
        e.traceSink = [this](std::string_view ev, eng::Json f) {
            // The event's name goes in beside its fields, so that one object is enough to filter
            // on.
            f["event"] = ev;
            trace.push_back(std::move(f));
        };
        open("step_carotte_peel");
    }
    // Loads through the current engine, so a world has to exist before this is called.
    static eng::AssetRef<kc::audio::SoundDefinition> def(const std::string& name) {
        return eng::engine().assets.load<kc::audio::SoundDefinition>("sounds/definitions/" + name +
                                                                     ".json");
    }
    /// Normalised volumes of the plays of `definition`, in order.
    std::vector<float> volumes(const std::string& definition) const {
        std::vector<float> out;
        for (const auto& j : trace)
            if (j["event"] == "sound.play" && j["definition"] == definition)
                out.push_back(j["volume"]);
        return out;
    }
    size_t plays(const std::string& definition) const { return volumes(definition).size(); }
};

// The factors 0.6 and 0.8 make a vector whose length is the speed itself: 10 gives (6, 8), of
// length 10.
eng::Contact contactAt(float speed) {
    eng::Contact c;
    c.relativeVelocity = {speed * 0.6f, speed * 0.8f};
    return c;
}

}  // namespace

TEST(SoundBehaviours, ContactsPlayAtAVolumeFromTheirSpeed) {
    SoundWorld w;
    auto* obj = w.e.createObject("Pot");
    auto* hit = obj->addComponent<kc::CollisionSound>();
    hit->sound = SoundWorld::def("click");
    auto* bump = obj->addComponent<kc::SoundOnCollision>();
    bump->sound = SoundWorld::def("ding");
    bump->minVelocity = 2;
    bump->maxVelocity = 10;
    // Both components get the same six contacts. The first sound skips only 0; the second needs
    // more than its minimum of 2, which leaves 10, 40 and 6.
    for (float speed : {10.0f, 40.0f, 0.0f, 2.0f, 1.0f, 6.0f}) {
        hit->onContact(contactAt(speed));
        bump->onContact(contactAt(speed));
        w.frames(8);  // past the definitions' repeat windows
    }
    const std::vector<float> hits = w.volumes("click"), bumps = w.volumes("ding");
    ASSERT_EQ(hits.size(), 5u);  // not at 0
    // The trace gives the volume each definition maps the normalised one to.
    EXPECT_NEAR(hits[0], hit->sound->MapVolume(0.5f, 1), 1e-4f);
    // Speed 40 is held at the full volume of 1, where 10 gave half of it.
    EXPECT_NEAR(hits[1], hit->sound->MapVolume(1, 1), 1e-4f);
    ASSERT_EQ(bumps.size(), 3u);                                    // not at 0, 2 nor 1
    EXPECT_NEAR(bumps[0], bump->sound->MapVolume(1, 1), 1e-4f);     // 10
    // The contact at 40 took index 1, so 6 is at index 2. It lies halfway through the range: (6 -
    // 2) / (10 - 2) = 0.5.
    EXPECT_NEAR(bumps[2], bump->sound->MapVolume(0.5f, 1), 1e-4f);  // 6
    // With both limits at 5 the range has no width, and scaling a speed across it would divide by
    // zero. Even 7, which is above both, must play nothing.
    bump->minVelocity = bump->maxVelocity = 5;
    bump->onContact(contactAt(7));
    EXPECT_EQ(w.plays("ding"), 3u) << "an empty range plays nothing";
}

TEST(SoundBehaviours, AVelocitySoundGlidesTowardsItsBodysSpeedAndStopsWhenDisabled) {
    SoundWorld w;
    auto* obj = w.e.createObject("Ball");
    obj->setActive(false);
    auto* body = obj->addComponent<eng::Rigidbody2D>();
    // A kinematic body keeps the velocity the test gives it: gravity and forces do not change it.
    body->setBodyType(eng::RigidbodyType2D::Kinematic);
    auto* vs = obj->addComponent<kc::VelocitySound>();
    vs->sound = SoundWorld::def("clock/clock_tick");
    obj->setActive(true);
    ASSERT_TRUE(vs->instance);
    EXPECT_EQ(vs->instance->normalizedVolume, 0) << "starts silent";
    body->setVelocity({10, 0});
    w.frames(40);
    // The share of the remaining gap to the target that the volume closes in one frame.
    const float k = 15 * kFrame;
    // Starts from the volume as measured after 40 frames, because a glide of this kind comes close
    // to its target without a known landing point.
    float expected = vs->instance->normalizedVolume;
    EXPECT_GT(expected, 0.9f);
    body->setVelocity({0, 0});
    for (int i = 0; i < 4; ++i) {
        w.frames(1);
        // The target is 0 now, so the gap is the volume itself and each frame leaves 1 - k of it.
        expected -= expected * k;
        EXPECT_NEAR(vs->instance->normalizedVolume, expected, 1e-4f);
        EXPECT_NEAR(vs->instance->normalizedPitch, vs->instance->normalizedVolume, 1e-4f);
    }
    // Taken before disabling, because the component drops its own reference then. No frame runs
    // between that and the check.
    kc::audio::SoundInstance* held = vs->instance.get();
    vs->setEnabled(false);
    EXPECT_FALSE(vs->instance);
    EXPECT_TRUE(held->isDestroying || !held->isAlive());
}

TEST(SoundBehaviours, WaterSwitchedOnAndOffWithinItsStartSoundCutsItPlaysTheEndAndFadesTheLoop) {
    SoundWorld w;
    auto* tap = w.e.createObject("Tap");
    tap->setActive(false);
    auto* water = tap->addComponent<kc::WaterSound>();
    water->startSnd = SoundWorld::def("whoosh");
    water->loopSnd = SoundWorld::def("clock/clock_tick");
    water->endSnd = SoundWorld::def("ding");
    tap->setActive(true);
    ASSERT_TRUE(water->loopInstance);
    water->isActive = true;
    w.frames(1);
    ASSERT_TRUE(water->startInstance);
    kc::audio::SoundInstance* start = water->startInstance.get();
    // One frame of the loop's rise from 0, at 10 a second.
    EXPECT_NEAR(water->loopInstance->normalizedVolume, 10 * kFrame, 1e-5f);
    water->isActive = false;
    // Switched off after a single frame, while the start sound is still playing.
    w.frames(1);
    EXPECT_TRUE(start->isDestroying || !start->isAlive()) << "the start sound is cut short";
    EXPECT_EQ(w.plays("ding"), 1u) << "the end sound";
    w.frames(6);  // 0.11 s
    // Exactly 0, not just near it: the fade has to land. Closing a share of the gap each frame, as
    // the velocity sound does, would only approach it.
    EXPECT_EQ(water->loopInstance->normalizedVolume, 0) << "the loop is back at 0";
    w.frames(64);
    EXPECT_FALSE(water->startInstance) << "forgotten once it ended";
    EXPECT_TRUE(water->loopInstance) << "the loop lives while enabled, silent";
}

TEST(SoundBehaviours, ThePeelersGrabSoundsPlayOnceEachAndItsSlideFollowsItsSpeed) {
    SoundWorld w;
    auto* peeler = w.e.createObject("Peeler");
    auto* tool = peeler->addComponent<ToolStandIn>();
    auto* sound = w.e.createObject("Peeler Sound");
    sound->setActive(false);
    auto* src = sound->addComponent<kc::audio::SoundSource>();
    src->soundDefinition = SoundWorld::def("clock/clock_tick");
    // Volume and pitch start at 0, so what is measured later comes from the slide's own steps.
    src->startVolume = 0;
    src->startPitch = 0;
    auto* grab = sound->addComponent<kc::DragLinearGrabSound>();
    grab->target = peeler;
    grab->grab = SoundWorld::def("click");
    grab->release = SoundWorld::def("ding");
    auto* slide = sound->addComponent<kc::DragLinearSound>();
    slide->target = peeler;
    sound->setActive(true);
    // Frames with the tool not held come first, so that the grab below arrives as a change.
    w.frames(2);
    tool->grabbed = true;
    tool->velocity = -1;  // v 1: volume towards 0.5, pitch towards 0.2
    w.frames(3);
    const float step = 10 * kFrame;
    // The volume moves by a fixed step, so three frames from 0 make three steps.
    EXPECT_NEAR(src->instance()->normalizedVolume, 3 * step, 1e-5f);
    EXPECT_NEAR(src->instance()->normalizedPitch, 0.2f, 1e-5f) << "landed on its target";
    // Held for 103 frames in all: the volume stays at its target, and the grab sound must not play
    // again.
    w.frames(100);
    EXPECT_NEAR(src->instance()->normalizedVolume, 0.5f, 1e-5f);
    tool->grabbed = false;
    tool->velocity = 0;
    w.frames(10);
    EXPECT_EQ(w.plays("click"), 1u);
    EXPECT_EQ(w.plays("ding"), 1u);
}

TEST(SoundBehaviours, GratingFollowsOnlyTheDirectionsSwitchedOnWhileTheCarrotIsHeldOnTheGrater) {
    SoundWorld w;
    auto* carrot = w.e.createObject("Carrot");
    auto* tool = carrot->addComponent<ToolStandIn>();
    auto* sound = w.e.createObject("Grate Sound");
    sound->setActive(false);
    auto* src = sound->addComponent<kc::audio::SoundSource>();
    src->soundDefinition = SoundWorld::def("clock/clock_tick");
    src->startVolume = 0;
    auto* grate = sound->addComponent<kc::CarotteGrateSound>();
    grate->carotte = carrot;
    // Only the positive direction is switched on, which is why the case at -5 has a target of 0.
    grate->positiveSpeed = true;
    sound->setActive(true);
    w.frames(1);
    struct Case {
        bool touching, grabbed;
        float speed, target;
    };
    // Speed 5 asks for half volume and 20 is held at 1. The last two cases each lack one
    // condition, the contact or the hold, and either is enough to silence it.
    const Case cases[] = {
        {true, true, 5, 0.5f}, {true, true, 20, 1}, {true, true, -5, 0},
        {false, true, 5, 0},   {true, false, 5, 0},
    };
    for (const Case& c : cases) {
        tool->touching = c.touching;
        tool->grabbed = c.grabbed;
        tool->velocity = c.speed;
        // Each case starts from the same volume, between the targets, so both rises and falls
        // show. With k the share closed in a frame, target 1 adds 0.75 k and target 0 takes away
        // 0.25 k.
        src->instance()->normalizedVolume = 0.25f;
        w.frames(1);
        const float k = 20 * kFrame;
        EXPECT_NEAR(src->instance()->normalizedVolume, 0.25f + (c.target - 0.25f) * k, 1e-5f)
            << c.speed;
    }
}

TEST(SoundBehaviours, ButtonSoundsPlayInFrontOfTheCameraWhereTheButtonShowsAndOutliveIt) {
    SoundWorld w;
    auto* canvas = w.e.createObject("Canvas");
    canvas->addComponent<eng::ui::Canvas>();
    auto* button = w.e.createObject("Button", canvas);
    button->addComponent<eng::ui::RectTransform>();  // centred
    auto* bs = button->addComponent<kc::ButtonSound>();
    bs->downSound = SoundWorld::def("click");
    w.frames(1);
    eng::ui::layoutCanvases();  // nothing is drawn here, so nothing lays the canvas out
    const eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    const eng::Vec3 at = bs->soundPosition();
    const eng::Vec3 expected = cam->viewportToWorldPoint({0.5f, 0.5f, 10});
    EXPECT_NEAR(at.x, expected.x, 1e-3f);
    EXPECT_NEAR(at.y, expected.y, 1e-3f);
    EXPECT_NEAR(at.z, expected.z, 1e-3f);
    // Checks the expected point itself: the 10 is a distance in front of the camera, not a world
    // z.
    EXPECT_NEAR(expected.z, cam->transform().position().z + 10, 1e-3f);
    auto* pointer = w.e.createObject("Pointer")->addComponent<kc::InputHandle>();
    bs->OnPointerDown(*pointer);
    // Switched off before any frame runs, so the sound cannot depend on the button staying active.
    button->setActive(false);  // the button goes, its sound plays on
    w.frames(2);
    ASSERT_EQ(w.plays("click"), 1u);
    bool playing = false;
    // The instances live under this object, not under the button. If it is not there, the flag
    // stays false and the test fails.
    if (eng::GameObject* pool = w.object("__SOUND_INSTANCES"))
        for (auto& c : pool->children())
            if (auto* s = c->getComponent<kc::audio::SoundInstance>())
                playing |= s->isAlive() && s->definition == bs->downSound;
    EXPECT_TRUE(playing);
}

TEST(SoundBehaviours, ThePauseSnapshotIsReachedWhileTheGameStandsStill) {
    SoundWorld w;
    auto* obj = w.e.createObject("Audio Pause");
    obj->setActive(false);
    auto* pm = obj->addComponent<kc::AudioPauseManager>();
    // Each snapshot is a name with the volumes of its groups.
    pm->paused = {"paused", {{"effects", 0.25f}}};
    pm->playing = {"playing", {{"effects", 1}}};
    obj->setActive(true);
    w.frames(2);
    eng::AudioMixer& mixer = eng::AudioService::current()->mixer();
    EXPECT_EQ(mixer.currentSnapshot(), mixer.findSnapshot("playing"));
    w.gs().isPaused = true;
    w.frames(2);
    EXPECT_EQ(w.e.time.timeScale, 0);
    EXPECT_EQ(mixer.currentSnapshot(), mixer.findSnapshot("paused"));
    // The time scale is 0 here, so a transition counted in scaled game time would never get to
    // 0.25.
    EXPECT_NEAR(mixer.groupVolume(mixer.findGroup("effects")), 0.25f, 1e-6f);
}

TEST(SoundBehaviours, TheOlderLocalSoundPlaysItsClipsOverItsOwnSourceAndRestartsItsOwnClip) {
    SoundWorld w;
    auto* obj = w.e.createObject("Toy");
    obj->setActive(false);
    auto* own = obj->addComponent<eng::AudioSource>();
    own->clip = w.e.assets.load<eng::AudioClipAsset>("sounds/clock/clock_tick.ogg");
    own->loop = true;
    auto* local = obj->addComponent<kc::LocalSound>();
    local->sonUn = w.e.assets.load<eng::AudioClipAsset>("sounds/click.ogg");
    local->sonDeux = w.e.assets.load<eng::AudioClipAsset>("sounds/ding.ogg");
    obj->setActive(true);
    own->play();
    // Lets the own clip get past 0.2 s, so that a restart shows as its time falling back.
    w.frames(20);
    // The component takes up the source already on its object.
    ASSERT_EQ(local->source.get(), own);
    local->SonUn();
    EXPECT_TRUE(own->isPlaying()) << "the own clip plays on under the one-shot";
    EXPECT_GT(own->time(), 0.2);
    local->SonDeux();
    EXPECT_TRUE(own->isPlaying());
    EXPECT_LT(own->time(), 0.05) << "started again from the beginning";
    int sources = 0, playing = 0;
    // Goes through the whole component list, since there is more than one source to count.
    for (auto& c : obj->components())
        if (auto* s = dynamic_cast<eng::AudioSource*>(c.get())) {
            ++sources;
            playing += s->isPlaying();
        }
    // Two clips were played over the own one, yet only one source was added for them.
    EXPECT_EQ(sources, 2);
    EXPECT_EQ(playing, 2) << "the one-shot sounds over it";
}
