// What the animation tests share: an engine with an empty scene and an animation system, a
// component whose methods animation events call, controllers written inline, and a catcher
// for warnings.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/playable_director.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/support/log_capture.h"

namespace test {

/// Counts the calls its animation events make. Animatable, like a renderer's: "Probe.level"
/// (a number), "Probe.sprite" (a text) and "Probe.material.<name>" (named numbers).
class Probe : public eng::Component {
    KC_COMPONENT(Probe)
public:
    int released = 0, posed = 0;
    float level = 0;
    std::string sprite;
    std::vector<std::pair<std::string, float>> material;
    static void describe(eng::Fields<Probe>& f) {
        KC_FIELDS(f, level);
        f.method("Release", &Probe::Release).method("Posey", &Probe::Posey);
    }
    void Release() { ++released; }
    void Posey() { ++posed; }
};

/// Catches warnings (and errors) while it lives.
using Warnings = LogCapture;

class AnimTest : public ::testing::Test {
protected:
    eng::Engine engine;
    eng::AnimationSystem animation{engine};

    AnimTest() {
        engine.assets.setRoots({KC_TEST_DATA});
        engine.scenes.setBuildList({"empty.json"});
        engine.scenes.loadMainScene();
    }

    /// A controller written inline, checked as if loaded from "test.controller.json".
    eng::AssetRef<eng::AnimatorController> controller(const char* json) {
        eng::LoadContext ctx("test.controller.json", &engine.assets);
        auto c = eng::AnimatorController::parse(eng::Json::parse(json), ctx, "");
        c->name = "test";
        return c;
    }
    /// An object with an animator running `json`, plus a Probe.
    eng::Animator* animated(const char* json, const char* name = "Thing") {
        eng::GameObject* o = engine.createObject(name);
        o->addComponent<Probe>();
        auto* a = o->addComponent<eng::Animator>();
        a->setController(controller(json));
        return a;
    }
    eng::GameObject* child(eng::GameObject* parent, const char* name) {
        return engine.createObject(name, parent);
    }
};

}  // namespace test
