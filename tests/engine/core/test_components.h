// Components used by the engine core tests: they write what happens to them into a log.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace test {

/// Shared record of callbacks, "Name.callback".
std::vector<std::string>& events();

class Recorder : public eng::Component {
    KC_COMPONENT(Recorder)
public:
    std::string label = "r";
    int value = 0;
    eng::Ref<eng::GameObject> partner;
    eng::Ref<Recorder> friendRecorder;
    std::vector<eng::Ref<eng::GameObject>> targets;
    static void describe(eng::Fields<Recorder>& f) {
        KC_FIELDS(f, label, value, partner, friendRecorder, targets);
        f.method("Ping", &Recorder::Ping);
    }
    void Ping() { events().push_back(label + ".Ping"); }
    void awake() override { events().push_back(label + ".awake"); }
    void onEnable() override { events().push_back(label + ".onEnable"); }
    void start() override { events().push_back(label + ".start"); }
    void update() override { events().push_back(label + ".update"); }
    void lateUpdate() override { events().push_back(label + ".lateUpdate"); }
    void fixedUpdate() override { events().push_back(label + ".fixedUpdate"); }
    void onDisable() override { events().push_back(label + ".onDisable"); }
    void onDestroy() override { events().push_back(label + ".onDestroy"); }
};

/// Runs early, like the input handles.
class EarlyRecorder : public Recorder {
    KC_COMPONENT_ORDER(EarlyRecorder, -1000000)
public:
    static void describe(eng::Fields<EarlyRecorder>& f) { KC_FIELDS(f, label); }
};

/// Runs late, like the scene manager.
class LateRecorder : public Recorder {
    KC_COMPONENT_ORDER(LateRecorder, 300)
public:
    static void describe(eng::Fields<LateRecorder>& f) { KC_FIELDS(f, label); }
};

/// Throws from update, to show the frame goes on.
class Thrower : public eng::Component {
    KC_COMPONENT(Thrower)
public:
    eng::Ref<eng::GameObject> missing;
    static void describe(eng::Fields<Thrower>& f) { KC_FIELDS(f, missing); }
    void update() override { missing->setName("never"); }
};

/// Makes an object with a Recorder "m" in its first update.
class Maker : public eng::Component {
    KC_COMPONENT(Maker)
public:
    bool made = false;
    void update() override {
        if (made) return;
        made = true;
        auto* r = eng::engine().createObject("Made")->addComponent<Recorder>();
        r->label = "m";
    }
};

enum class Mood { Calm = 0, Cheerful = 3 };

class Moody : public eng::Component {
    KC_COMPONENT(Moody)
public:
    Mood mood = Mood::Calm;
    float speed = 1.5f;
    eng::Vec3 offset;
    eng::Color tint;
    float heading = 0;  // set while running, never by data
    static void describe(eng::Fields<Moody>& f) {
        KC_FIELDS(f, mood, speed, offset, tint);
        KC_STATE(f, heading);
    }
};

/// A small asset: a named list of steps with a duration.
class Recipe : public eng::Asset {
    KC_ASSET(Recipe)
public:
    float duration = 60;
    std::vector<std::string> steps;
    eng::AssetRef<Recipe> next;
    static void describe(eng::Fields<Recipe>& f) { KC_FIELDS(f, duration, steps, next); }
};

class Cook : public eng::Component {
    KC_COMPONENT(Cook)
public:
    eng::AssetRef<Recipe> recipe;
    std::vector<eng::AssetRef<Recipe>> more;
    static void describe(eng::Fields<Cook>& f) { KC_FIELDS(f, recipe, more); }
};

/// Clears the shared log and gives a loaded empty scene to work in.
struct EngineFixture {
    eng::Engine engine;
    eng::Scene* scene = nullptr;
    EngineFixture();
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
};

/// The test components and asset, for scene data (test_main.cpp calls it).
void registerTestTypes(eng::TypeRegistry& registry);

}  // namespace test

KC_ENUM(test::Mood, {"Calm", 0}, {"Cheerful", 3})
