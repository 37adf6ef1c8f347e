// A main scene with the scene manager and the game state over the sample recipe, and step
// scenes written to this test's own folder: each holds a step state with its doorbell
// spawner (inactive, with the game's ring template), the congratulating hands on a 2 s
// timeline and one stand-in dragon. It runs on the game's runtime without art.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/characters/dring_spawner.h"
#include "game/flow/game_scene_manager.h"
#include "game/flow/game_state.h"
#include "game/flow/step_state.h"
#include "tests/game/game_test_module.h"
#include "tests/support/temp_dir.h"

namespace test {

/// Stands in for a dragon: counts FAYA calls, kept after its scene is gone.
class FireCounter : public eng::Component {
    KC_COMPONENT(FireCounter)
public:
    static inline int fired = 0;
    static void describe(eng::Fields<FireCounter>& f) { f.method("FAYA", &FireCounter::FAYA); }
    void FAYA() { ++fired; }
};

struct StepWorld {
    static constexpr float kFrame = 1.0f / 64;  // exact in binary

    std::filesystem::path dir = uniqueTempPath("step-world");
    std::unique_ptr<eng::Runtime> runtime;
    eng::Engine& e;
    /// False when the main scene refused to load (bad game data).
    bool started = false;

    explicit StepWorld(float maxTime = 100,
                       const std::string& recipe = "recipes/kitchen_recipe.json")
        : runtime(makeRuntime(dir)), e(runtime->engine()) {
        FireCounter::fired = 0;
        std::filesystem::create_directories(dir);
        write("main.json", R"({ "objects": [
            { "name": "Scene Manager", "components": [ { "type": "GameSceneManager" } ] },
            { "name": "Game", "components": [ { "type": "GameState", "recipe": ")" +
                               recipe + R"(", "maxTime": )" + std::to_string(maxTime) +
                               R"( } ] } ] })");
        for (const char* s :
             {"step_carotte_peel", "step_carotte_rape", "step_roll", "step_nowhere"})
            write(std::string(s) + ".json", stepScene(std::string(s) == "step_roll"));
        for (const char* s : {"end_door", "timer", "resultat_banane", "resultat_roll"})
            write(std::string(s) + ".json", R"({ "objects": [] })");
        started = runtime->start();
    }
    ~StepWorld() {
        runtime.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static std::unique_ptr<eng::Runtime> makeRuntime(const std::filesystem::path& dir) {
        return std::make_unique<eng::Runtime>(
            gameTestOptions({dir.string(), KC_CONTENT_BUILD_DIR, KC_SOURCE_CONTENT},
                            {"main.json", "end_door.json", "timer.json", "resultat_banane.json",
                             "resultat_roll.json", "step_carotte_peel.json",
                             "step_carotte_rape.json", "step_roll.json", "step_nowhere.json"}));
    }

    static std::string stepScene(bool last) {
        return std::string(R"({ "objects": [
            { "id": "Step", "name": "Step", "components": [
                { "type": "StepState", "isLastScene": )") +
               (last ? "true" : "false") + R"(, "dringSpawner": "bells" },
                { "type": "GoodJobHands", "handsTemplate": "hands", "director": "Step" },
                { "type": "PlayableDirector", "playOnAwake": false, "playableAsset": { "duration": 2 } } ] },
            { "id": "hands", "name": "Hands", "active": false, "components": [ { "type": "Animator" } ] },
            { "name": "Camera", "tag": "MainCamera", "position": [3, 4, -10], "components": [ { "type": "Camera" } ] },
            { "id": "bells", "name": "Bells", "active": false,
              "components": [ { "type": "DringSpawner", "dringTemplate": "templates/doorbell_ring.json" } ] },
            { "name": "Dragon", "tag": "dwagon", "components": [ { "type": "FireCounter" } ] } ] })";
    }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
    }

    /// Opens a step scene beside the main one, as the scene manager's start-up adopts it.
    void open(const std::string& scene) {
        e.scenes.loadSceneNow(scene + ".json");
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->frame(kFrame);
    }
    /// Runs frames until the step scene is gone, up to `limit`; the scene then open.
    std::string runToNextScene(int limit = 64 * 60) {
        for (int i = 0; i < limit && gsm().currentSceneName().starts_with("step_"); ++i) frames(1);
        return gsm().currentSceneName();
    }

    kc::GameState& gs() { return *kc::GameState::instance; }
    kc::GameSceneManager& gsm() { return *kc::GameSceneManager::instance; }
    kc::StepState& step() { return *kc::StepState::instance; }
    /// A root object of any open scene by name, active or not.
    eng::GameObject* object(const std::string& name) {
        for (int i = 0; i < e.scenes.sceneCount(); ++i)
            for (auto& r : e.scenes.sceneAt(i)->rootObjects())
                if (r->name() == name) return r.get();
        return nullptr;
    }
    kc::DringSpawner& spawner() { return *object("Bells")->getComponent<kc::DringSpawner>(); }
    int dragonFired() { return FireCounter::fired; }
};

}  // namespace test
