// Clips: curve interpolation, the properties a clip drives on its object and below, and the
// errors bad clips and controllers give.
#include <cmath>

#include "engine/core/scene_loader.h"
#include "tests/engine/anim/anim_fixture.h"

using namespace eng;
using test::AnimTest;
using test::Probe;

namespace test {
// Makes Probe's properties reachable by curve paths, then tests animation data from three sides:
// sampling one curve, driving a small object tree, and refusing bad JSON. curveOf parses a lone
// curve, while whole clips reach the tests inside a controller built by the fixture's controller()
// and stepped by an Animator. The registrations are global, so the test program's main runs
// registerProbe before any test loads a path that starts with "Probe.".
void registerProbe(TypeRegistry& registry) {
    registerComponents<Probe>(registry);
    registerAnimatableFloat<Probe>(
        "Probe.level", [](const Probe& p) { return p.level; },
        [](Probe& p, float v) { p.level = v; });
    registerAnimatableText<Probe>("Probe.sprite",
                                  [](Probe& p, const std::string& v) { p.sprite = v; });
    // This property is a family of floats told apart by name. The rest of the path arrives as the
    // name, so "Probe.material._Min" calls these functions with "_Min".
    registerAnimatableFloatParameter<Probe>(
        "Probe.material",
        [](const Probe& p, const std::string& name) {
            for (auto& [n, v] : p.material)
                if (n == name) return v;
            // Reading a name that was never written gives 0 and adds no entry.
            return 0.0f;
        },
        [](Probe& p, const std::string& name, float v) {
            // A known name is overwritten in place, so a curve that writes every frame keeps a
            // single entry. The size check in the descendants test depends on this.
            for (auto& [n, value] : p.material)
                if (n == name) {
                    value = v;
                    return;
                }
            p.material.emplace_back(name, v);
        });
}
}  // namespace test

namespace {
// Loads one curve without a clip or controller around it. The file name and "/curves/0" only tell
// the loader which place it is reading.
AnimationCurve curveOf(const char* json) {
    LoadContext ctx("clip.json", nullptr);
    AnimationCurve c;
    FieldTraits<AnimationCurve>::load(Json::parse(json), c, ctx, "/curves/0");
    return c;
}
}  // namespace

TEST(AnimationCurve, SamplesEachInterpolation) {
    // A rise from 0 to 1, a plateau until 2, and a fall that takes twice as long as the rise.
    const char* keys = R"("keys": [[0, 0], [1, 10], [2, 10], [4, 0]])";
    struct Case {
        const char* interpolation;
        float t, want;
    };
    // Step takes a key's value exactly at its time, and times outside the keys hold the first or
    // last value. Linear at 3 is halfway from 2 to 4, giving 5. Smooth at 0.1 follows 3u² - 2u³:
    // 0.03 - 0.002 = 0.028 of the rise of 10, so 0.28.
    const Case cases[] = {
        {"Step", 0.99f, 0},   {"Step", 1, 10},   {"Step", 3.9f, 10},      {"Linear", 0.25f, 2.5f},
        {"Linear", 3, 5},     {"Linear", -1, 0}, {"Linear", 9, 0},        {"Smooth", 0.5f, 5},
        {"Smooth", 1.5f, 10}, {"Smooth", 3, 5},  {"Smooth", 0.1f, 0.28f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.interpolation) + " at " + std::to_string(c.t));
        std::string json = std::string(R"({"path": "position.x", "interpolation": ")") +
                           c.interpolation + "\", " + keys + "}";
        AnimationCurve curve = curveOf(json.c_str());
        // Starts afresh for each case, so no answer depends on the case before it.
        int hint = 0;
        EXPECT_NEAR(curve.sample(c.t, hint), c.want, 1e-4);
    }
    // Smooth eases into and out of keys (flat at the ends and at the plateau) and never
    // overshoots; a hint left anywhere does not change the answer.
    AnimationCurve smooth = curveOf(R"({"path": "position.x", "interpolation": "Smooth",
        "keys": [[0, 0], [1, 10], [2, 10], [4, 0]]})");
    // Points at the last of the four keys although the first sample is at time 0, so the search
    // has to cope with a hint that is too far ahead.
    int hint = 3;
    float before = -1;
    // Adding 0.05 repeatedly gathers rounding error; the slack in the limit keeps the sample that
    // lands near 1 in the loop.
    for (float t = 0; t <= 1.0001f; t += 0.05f) {
        float v = smooth.sample(t, hint);
        EXPECT_GE(v, before);
        EXPECT_LE(v, 10);
        before = v;
    }
    // The slope just before the key at 1. A straight line would give 10 here, while the eased
    // curve gives about 0.03.
    EXPECT_NEAR((smooth.sample(1, hint) - smooth.sample(0.999f, hint)) / 0.001f, 0, 0.1f);
    // The opposite stale hint: it points at the first key while time 3 lies in the last segment.
    hint = 0;
    EXPECT_NEAR(smooth.sample(3, hint), 5, 1e-4);
}

TEST_F(AnimTest, ClipsDriveTheObjectAndItsDescendants) {
    test::Warnings w;
    GameObject* o = engine.createObject("Thing");
    o->addComponent<Probe>();
    GameObject* arm = child(o, "Arm");
    arm->addComponent<Probe>();
    GameObject* hand = child(arm, "Hand");
    Animator* a = o->addComponent<Animator>();
    // In a path, the part before the colon names an object below the animator's, with slashes
    // between levels. Without a colon the property belongs to the animator's own object.
    a->setController(controller(R"({
      "parameters": [],
      "layers": [{"states": [{"name": "pose", "clip": {"curves": [
        {"path": "position.y", "keys": [[0, 0], [1, 2]]},
        {"path": "rotation.z", "keys": [[0, 0], [1, 90]]},
        {"path": "Arm:scale.x", "keys": [[0, 1], [1, 3]]},
        {"path": "Arm/Hand:active", "keys": [[0, true], [0.5, false]]},
        {"path": "Arm:Probe.level", "keys": [[0, 0], [1, 1]]},
        {"path": "Arm:Probe.sprite", "keys": [[0, "peel_1"], [0.7, "peel_2"], [0.9, "peel_3"]]},
        {"path": "Arm:Probe.material._Min", "keys": [[0, 0], [1, -2]]},
        {"path": "Probe.enabled", "keys": [[0, true], [0.75, false]]},
        {"path": "Missing/Part:position.x", "keys": [[0, 5]]},
        {"path": "Arm:Animator.enabled", "keys": [[0, false]]}
      ]}}]}]})"));
    // The two steps add up to 0.8, so the linear curves stand at 0.8 of their way: y is 1.6, the
    // turn is 72 and the scale is 1 + 2 x 0.8 = 2.6.
    a->advance(0.5f);
    a->advance(0.3f);
    EXPECT_NEAR(a->transform().localPosition().y, 1.6f, 1e-5);
    EXPECT_NEAR(a->transform().turnDegrees(), 72, 1e-3);
    EXPECT_NEAR(arm->transform().localScale().x, 2.6f, 1e-5);
    // Booleans and text switch at their keys instead of blending. At 0.8 the keys at 0.5, 0.7 and
    // 0.75 have taken effect and the one at 0.9 has not.
    EXPECT_FALSE(hand->activeSelf());
    Probe* armProbe = arm->getComponent<Probe>();
    EXPECT_NEAR(armProbe->level, 0.8f, 1e-5);
    EXPECT_EQ(armProbe->sprite, "peel_2");
    ASSERT_EQ(armProbe->material.size(), 1u);
    EXPECT_EQ(armProbe->material[0].first, "_Min");
    EXPECT_NEAR(armProbe->material[0].second, -1.6f, 1e-5);
    EXPECT_FALSE(a->gameObject().getComponent<Probe>()->enabled());
    // The curves whose targets are missing are left out, each said once.
    a->rebind();
    // Binding again gives both warnings a second chance to appear, so counts of 1 show that they
    // are not repeated.
    a->advance(0.1f);
    EXPECT_EQ(w.count("no object 'Missing/Part'"), 1);
    // Arm itself exists here, so the message names the missing component and the object's path
    // from the animator's object down.
    EXPECT_EQ(w.count("'Thing/Arm' has no Animator"), 1);
}

TEST_F(AnimTest, BadClipsAndControllersNameTheirFileAndPlace) {
    // `path` is the place in the JSON that the error must name, and `expected` is a piece of its
    // text, not the whole.
    struct Case {
        const char* name;
        const char* json;
        const char* path;
        const char* expected;
    };
    // Stops inside the first layer, right after its states, so each case must add a last field and
    // close the layer, the list and the document. The three parameters cover the types that the
    // condition cases need.
    const char* head =
        R"({"parameters": [{"name": "open", "type": "Bool"}, {"name": "go", "type": "Trigger"},
        {"name": "n", "type": "Int"}], "layers": [{"states": [{"name": "a"}, {"name": "b"}], )";
    // The cases with an unknown state set hasExitTime so that the name is their only mistake; a
    // transition with neither conditions nor an exit time is an error of its own, as a later case
    // shows.
    const Case cases[] = {
        {"unknown state in a transition",
         R"("transitions": [{"from": "a", "to": "c", "hasExitTime": true}]}]})",
         "/layers/0/transitions/0/to", "a state of the layer (a, b), not \"c\""},
        {"unknown from", R"("transitions": [{"from": "z", "to": "b", "hasExitTime": true}]}]})",
         "/layers/0/transitions/0/from", "or \"*\" for any state"},
        {"unknown parameter",
         R"("transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "shut"}]}]}]})",
         "/layers/0/transitions/0/conditions/0/parameter",
         "a parameter of this controller (open, go, n)"},
        {"mode that does not fit",
         R"("transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "open", "mode": "Greater"}]}]}]})",
         "/layers/0/transitions/0/conditions/0/mode", "If or IfNot for a Bool parameter"},
        {"trigger compared",
         R"("transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "go", "mode": "IfNot"}]}]}]})",
         "/layers/0/transitions/0/conditions/0/mode", "If for a Trigger parameter"},
        {"fires every frame", R"("transitions": [{"from": "a", "to": "b"}]}]})",
         "/layers/0/transitions/0", "conditions or an exit time"},
        {"unknown default state", R"("defaultState": "q"}]})", "/layers/0/defaultState",
         "one of the layer's states"},
        {"curve on a missing property", R"("transitions": []}], "x": 1})", "/x",
         "a field of AnimatorController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string json = std::string(head) + c.json;
        try {
            controller(json.c_str());
            // Reached only if the bad controller loaded. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), "test.controller.json");
            EXPECT_EQ(e.path(), c.path);
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.expected();
        }
    }

    // Clips: checked inline in a state, and from their own files.
    const Case clips[] = {
        {"property nobody registered", R"({"curves": [{"path": "Arm:wobble", "keys": [[0, 1]]}]})",
         "/layers/0/states/0/clip/curves/0/path", "an animatable property ("},
        {"event naming an unregistered method",
         R"({"events": [{"time": 0.5, "method": "Explode"}]})",
         "/layers/0/states/0/clip/events/0/method", "a method a component registers by name"},
        {"keys out of order", R"({"curves": [{"path": "position.x", "keys": [[1, 0], [0.5, 1]]}]})",
         "/layers/0/states/0/clip/curves/0/keys/1/0", "a time not before the previous key's"},
        {"value of the wrong kind", R"({"curves": [{"path": "active", "keys": [[0, "yes"]]}]})",
         "/layers/0/states/0/clip/curves/0/keys/0/1", "a boolean"},
    };
    for (const Case& c : clips) {
        SCOPED_TRACE(c.name);
        // Places the clip inside the only state of the only layer, which is why the expected paths
        // begin with "/layers/0/states/0/clip".
        std::string json =
            std::string(R"({"layers": [{"states": [{"name": "a", "clip": )") + c.json + "}]}]}";
        try {
            controller(json.c_str());
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.path(), c.path);
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.expected();
        }
    }

    // A scene whose animator names a bad controller file refuses to load, naming that file.
    try {
        SceneLoader(engine, "bad_scene.json").loadSceneFile();
        ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
        EXPECT_EQ(e.file(), "anim/bad.controller.json");
        // The place is counted within the controller file, not within the scene that refers to it.
        EXPECT_EQ(e.path(), "/layers/0/transitions/0/to");
    }
}
